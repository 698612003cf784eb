// The stand-ins that POSIX systems and the page share: files through the C
// library (the page's in-memory file system in a browser), the debugger line
// to standard error (the page's console).
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace mova::platform {

bool FileOpensForReading(const char* path) {
    if (!path) return false;
    std::string name(path);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    // Opened without blocking, so that a FIFO with no writer cannot stall
    // the game loop, and only a regular file counts: a directory or a device
    // opens too, but is no video.
    int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat status {};
    bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    close(fd);
    return regular;
}

void DebuggerOutput(const char* text) {
    if (!text) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}

}  // namespace mova::platform
