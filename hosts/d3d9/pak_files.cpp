// The engine's packed-file calls, on plain files. A game reads its archives
// here. Paths are in the local code page, as the library writes them.
#include "d3d9_host.h"

#include "plain_files.h"

using namespace mova::refhost;

extern "C" {

int D3d9EnginePakFOpen(const char* path, VyrPakHandle* handle) {
    if (!path) {
        if (handle) *handle = nullptr;
        return -1;
    }
    return PlainFileOpen(path, handle);
}

void D3d9EnginePakFClose(VyrPakHandle handle) { PlainFileClose(handle); }

void D3d9EnginePAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    PlainFileRead(buffer, size, count, handle);
}

void D3d9EnginePakFSeek(VyrPakHandle handle, long offset, int origin) { PlainFileSeek(handle, offset, origin); }

long D3d9EnginePakFTell(VyrPakHandle handle) { return PlainFileTell(handle); }

}  // extern "C"
