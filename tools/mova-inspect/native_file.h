// Files named the way the player names them (Windows separators), looked up
// on the machine the inspector runs on: the null host's reading of a path.
#pragma once

#include <string>

#include "null_host.h"

namespace mova::inspect {

using null_host::FileExists;
using null_host::NativePath;

// Size in bytes of the file, or -1 when it cannot be opened.
long long FileSize(const std::string& path);

}  // namespace mova::inspect
