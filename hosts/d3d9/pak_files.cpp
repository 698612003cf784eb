// The engine's packed-file calls, on plain files. A game reads its archives
// here; the library only ever opens, seeks, tells, reads and closes.
#include "d3d9_host.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

FILE* AsFile(VyrPakHandle handle) { return static_cast<FILE*>(handle); }

}  // namespace

extern "C" {

// 0 when opened. Only regular files open: a folder would answer a size that
// is no size. Paths are in the local code page, as the library writes them.
int D3d9EnginePakFOpen(const char* path, VyrPakHandle* handle) {
    if (!handle) return -1;
    *handle = nullptr;
    if (!path) return -1;
    struct _stat info {};
    if (_stat(path, &info) != 0 || !(info.st_mode & _S_IFREG)) return -1;
    FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    *handle = f;
    return 0;
}

void D3d9EnginePakFClose(VyrPakHandle handle) {
    if (handle) std::fclose(AsFile(handle));
}

void D3d9EnginePAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    if (handle && buffer) std::fread(buffer, size, count, AsFile(handle));
}

void D3d9EnginePakFSeek(VyrPakHandle handle, long offset, int origin) {
    if (!handle) return;
    int whence = origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET;
    std::fseek(AsFile(handle), offset, whence);
}

long D3d9EnginePakFTell(VyrPakHandle handle) { return handle ? std::ftell(AsFile(handle)) : -1; }

}  // extern "C"
