// The engine's packed-file calls, on plain files.
#include "gl_host.h"

#include <sys/stat.h>

#include <cstdio>

#include "host_path.h"

using mova::glhost::HostPath;

namespace {

FILE* AsFile(VyrPakHandle handle) { return static_cast<FILE*>(handle); }

}  // namespace

extern "C" {

// 0 when opened. Only regular files open: a folder would answer a size that
// is no size.
int GlEnginePakFOpen(const char* path, VyrPakHandle* handle) {
    if (!handle) return -1;
    *handle = nullptr;
    if (!path) return -1;
    std::string file = HostPath(path);
    struct stat info {};
    if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return -1;
    *handle = f;
    return 0;
}

void GlEnginePakFClose(VyrPakHandle handle) {
    if (handle) std::fclose(AsFile(handle));
}

void GlEnginePAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    if (handle && buffer) std::fread(buffer, size, count, AsFile(handle));
}

void GlEnginePakFSeek(VyrPakHandle handle, long offset, int origin) {
    if (!handle) return;
    int whence = origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET;
    std::fseek(AsFile(handle), offset, whence);
}

long GlEnginePakFTell(VyrPakHandle handle) { return handle ? std::ftell(AsFile(handle)) : -1; }

}  // extern "C"
