#include "null_host.h"

#include <cstdio>
#include <filesystem>

#include "null_objects.h"

namespace mova::null_host {
namespace {

bool ViewportOf(int* x, int* y, int* width, int* height) {
    if (x) *x = 0;
    if (y) *y = 0;
    if (width) *width = 1280;
    if (height) *height = 720;
    return true;
}

VyrBitmap* BitmapForAnyPath(const char*) { return NewBitmap(0, 0); }
VyrTexture* TextureForAnyPath(const char*) { return NewTexture(); }
VyrBitmap* BitmapOfAFile(const char* path) { return path && FileExists(path) ? NewBitmap(0, 0) : nullptr; }
VyrTexture* TextureOfAFile(const char* path) { return path && FileExists(path) ? NewTexture() : nullptr; }

// Packed files: stdio files. A null handle reads, seeks and closes nothing
// and is at position -1, ftell's answer for a stream it cannot tell.
std::FILE* FileOf(VyrPakHandle handle) { return static_cast<std::FILE*>(handle); }

int PakOpen(const char* path, VyrPakHandle* handle) {
    std::FILE* file = path && *path ? std::fopen(NativePath(path).c_str(), "rb") : nullptr;
    if (handle) *handle = file;
    return file ? 0 : 1;
}

void PakClose(VyrPakHandle handle) {
    if (handle) std::fclose(FileOf(handle));
}

void PakRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    if (!handle || !buffer) return;
    // A short read leaves the rest of the buffer as it was, as the player expects.
    size_t ignored = std::fread(buffer, size, count, FileOf(handle));
    (void)ignored;
}

void PakSeek(VyrPakHandle handle, long offset, int origin) {
    if (!handle) return;
    std::fseek(FileOf(handle), offset, origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET);
}

long PakTell(VyrPakHandle handle) { return handle ? std::ftell(FileOf(handle)) : -1L; }

}  // namespace

std::string NativePath(const std::string& path) {
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(NativePath(path), ec);
}

HostApi NullHostApi(Images images) {
    const bool anyPath = images == Images::kMadeForAnyPath;
    HostApi h;
    h.bBound = true;
    h.ChangeViewportResolution = [](int, int, int, int, int) {};
    h.GameCameraSaveCurrent = [] {};
    h.GameCameraRestoreLastSave = [] {};
    h.SaveLogicViewport = [] {};
    h.GetLogicViewport = ViewportOf;
    h.GameCameraSetType = [](int) {};
    h.GameCameraSetFov = [](float) {};
    h.GameCameraSet = [](float, float, float, int) {};
    h.GameCameraSetNearFarPlane = [](float, float) {};
    h.Simple3DProcedureObjCreate = [](void*, int, int, int, int) { return NewQuad(); };
    h.Texture3DCreate = anyPath ? TextureForAnyPath : TextureOfAFile;
    h.MyBitmapCreate = anyPath ? BitmapForAnyPath : BitmapOfAFile;
    h.MyBitmapCreateEmpty = NewBitmap;
    h.ShowStringEx = [] {};
    h.ClearBuffer = [](int, int, int, int) {};
    h.PakFOpen = PakOpen;
    h.PakFClose = PakClose;
    h.PAKFRead = PakRead;
    h.PakFSeek = PakSeek;
    h.PakFTell = PakTell;
    return h;
}

}  // namespace mova::null_host
