// Layer names and file names as the host's 8-bit functions take them.
#pragma once

#include <string>

namespace mova {

// UTF-8 text in the local code page; characters the code page lacks become
// the system's replacement character. Null gives an empty string.
std::string Utf8ToLocal(const char* text);

}  // namespace mova
