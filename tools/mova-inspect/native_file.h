// Files named the way the player names them (Windows separators), looked up
// on the machine the inspector runs on.
#pragma once

#include <string>

namespace mova::inspect {

// `path` with every backslash turned into the native separator.
std::string NativePath(const std::string& path);

// True when `path` (player style) names a regular file that can be read.
bool FileExists(const std::string& path);

// Size in bytes of the file, or -1 when it cannot be opened.
long long FileSize(const std::string& path);

}  // namespace mova::inspect
