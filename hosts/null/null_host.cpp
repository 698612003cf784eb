/*
 * Fills a HostApi table with calls that need no engine. Drawing and camera entries are empty,
 * object entries come from null_objects.cpp, and file entries go to the plain-file functions. The
 * one choice, whether a missing image is refused, is made when the table is built, by picking
 * between two pairs of creation functions.
 */
#include "null_host.h"

#include <filesystem>

#include "null_objects.h"
#include "plain_files.h"

namespace mova::null_host {
namespace {

// Each pointer may be null, so a caller can ask for only some of the values.
VyrTruth ViewportOf(int* x, int* y, int* width, int* height) {
    if (x) *x = 0;
    if (y) *y = 0;
    if (width) *width = 1280;
    if (height) *height = 720;
    return 1;
}

VyrBitmap* BitmapForAnyPath(const char*) { return NewBitmap(0, 0); }
VyrTexture* TextureForAnyPath(const char*) { return NewTexture(); }
// The file is only checked for existence, not decoded, so the bitmap reports a size of 0 x 0.
VyrBitmap* BitmapOfAFile(const char* path) { return path && FileExists(path) ? NewBitmap(0, 0) : nullptr; }
VyrTexture* TextureOfAFile(const char* path) { return path && FileExists(path) ? NewTexture() : nullptr; }

// Packed files: the reference hosts' plain files, under this system's names.
int PakOpen(const char* path, VyrPakHandle* handle) {
    // A null path becomes an empty one, because a std::string cannot be built from null.
    return refhost::PlainFileOpen(NativePath(path ? path : ""), handle);
}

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
    // With the error_code overload, a query that fails answers false instead of throwing.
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
    h.PakFClose = refhost::PlainFileClose;
    h.PAKFRead = refhost::PlainFileRead;
    h.PakFSeek = refhost::PlainFileSeek;
    h.PakFTell = refhost::PlainFileTell;
    return h;
}

}  // namespace mova::null_host
