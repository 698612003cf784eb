// The stand-ins that POSIX systems and the page share: files through the C
// library (the page's in-memory file system in a browser), the debugger line
// to standard error (the page's console).
#include "platform/platform.h"

#include <cstdio>
#include <string>

namespace mova::platform {

bool FileOpensForReading(const char* path) {
    if (!path) return false;
    std::string name(path);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    std::FILE* file = std::fopen(name.c_str(), "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

void DebuggerOutput(const char* text) {
    if (!text) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}

}  // namespace mova::platform
