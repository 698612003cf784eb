// The engine's packed-file calls, on plain files, with backslashes taken as
// separators.
#include "gl_host.h"

#include "host_path.h"
#include "plain_files.h"

using mova::glhost::HostPath;
using namespace mova::refhost;

extern "C" {

int GlEnginePakFOpen(const char* path, VyrPakHandle* handle) {
    // A null path is answered here, before HostPath sees it. The handle is cleared so that the
    // caller is not left holding an old value.
    if (!path) {
        if (handle) *handle = nullptr;
        return -1;
    }
    return PlainFileOpen(HostPath(path), handle);
}

void GlEnginePakFClose(VyrPakHandle handle) { PlainFileClose(handle); }

// Size and count are passed on in fread's order, and no count of what was read comes back.
void GlEnginePAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    PlainFileRead(buffer, size, count, handle);
}

void GlEnginePakFSeek(VyrPakHandle handle, long offset, int origin) { PlainFileSeek(handle, offset, origin); }

long GlEnginePakFTell(VyrPakHandle handle) { return PlainFileTell(handle); }

}  // extern "C"
