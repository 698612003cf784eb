// Paths as the library writes them (Windows separators) to paths of this system.
#pragma once

#include <string>

namespace mova::glhost {

inline std::string HostPath(const char* path) {
    std::string out = path ? path : "";
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

}  // namespace mova::glhost
