/*
 * Supplies the player with a host that really opens and reads files but draws nothing. Textures,
 * bitmaps and quads are empty objects whose existence is what counts: a layer gets its object when
 * its file exists, and the drawing traversal and file checks go by those pointers. Camera,
 * viewport and drawing calls have no effect.
 */
#include "inspect_host.h"

#include <cstdio>

#include "native_file.h"

namespace mova::inspect {
namespace {

// Released through slot 0 like any host object; never deleted otherwise.
class InertTexture final : public VyrTexture {
public:
    void Release() override { delete this; }

private:
    // The private destructor leaves Release as the only way to destroy the object, so it has to
    // come from new and must not be used after Release.
    ~InertTexture() = default;
};

class InertBitmap final : public VyrBitmap {
public:
    InertBitmap(int width, int height) : width_(width), height_(height) {}

    void Release() override {
        // The texture must go first: once the bitmap has deleted itself, its member can no longer
        // be read.
        texture_->Release();
        delete this;
    }
    VyrTexture* GetTexture() override { return texture_; }
    void Draw(int, int, int, int, int, int, int, int, int, void*, float, float, float) override {}
    int Width() override { return width_; }
    int Height() override { return height_; }
    void CopyPixels(int, int, int, int, void*) override {}

private:
    ~InertBitmap() = default;
    int width_;
    int height_;
    VyrTexture* texture_ = new InertTexture;  // the bitmap's own, released with it
};

class InertQuad final : public VyrProcedure3D {
public:
    void Release() override { delete this; }
    void SetTexture(VyrTexture*) override {}
    void SetColorFactors(float, float, float, float) override {}
    void Draw(const float*, const float*, int, int) override {}
    void Unused4() override {}
    void SetGeometry(int, const float*, const float*) override {}

private:
    ~InertQuad() = default;
};

void ChangeViewportResolution(int, int, int, int, int) {}
void NoCall() {}
// Returns 0 and leaves the four outputs untouched, so a caller cannot take a viewport from them.
VyrTruth GetLogicViewport(int*, int*, int*, int*) { return 0; }
void SetType(int) {}
void SetFov(float) {}
void SetCamera(float, float, float, int) {}
void SetNearFar(float, float) {}
void ClearBuffer(int, int, int, int) {}

// Succeeds whatever the arguments, as no file is involved; for a 3D layer it is the texture that
// can be refused.
VyrProcedure3D* CreateQuad(void*, int, int, int, int) { return new InertQuad; }

VyrTexture* CreateTexture(const char* path) { return path && FileExists(path) ? new InertTexture : nullptr; }

VyrBitmap* CreateBitmap(const char* path) {
    // The image is not decoded, so a bitmap made from a file reports 0 x 0; only one created empty
    // knows its size.
    return path && FileExists(path) ? new InertBitmap(0, 0) : nullptr;
}

VyrBitmap* CreateEmptyBitmap(int width, int height) { return new InertBitmap(width, height); }

std::FILE* FileOf(VyrPakHandle handle) { return static_cast<std::FILE*>(handle); }

int PakOpen(const char* path, VyrPakHandle* handle) {
    std::FILE* file = path && *path ? std::fopen(NativePath(path).c_str(), "rb") : nullptr;
    // The handle is written on failure too, as null, which the other Pak functions accept. The
    // result is 0 for success and 1 for failure.
    if (handle) *handle = file;
    return file ? 0 : 1;
}

void PakClose(VyrPakHandle handle) {
    if (handle) std::fclose(FileOf(handle));
}

void PakRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    if (handle && buffer) {
        size_t ignored = std::fread(buffer, size, count, FileOf(handle));
        (void)ignored;  // a short read leaves the rest as it was, as the player expects
    }
}

void PakSeek(VyrPakHandle handle, long offset, int origin) {
    if (!handle) return;
    // Origin 2 counts from the end and 1 from the current position; any other value counts from
    // the start.
    std::fseek(FileOf(handle), offset, origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET);
}

long PakTell(VyrPakHandle handle) { return handle ? std::ftell(FileOf(handle)) : 0; }

}  // namespace

HostApi InspectHostApi() {
    HostApi a;
    // Marks the table as bound, with the functions assigned below.
    a.bBound = true;
    a.ChangeViewportResolution = ChangeViewportResolution;
    a.GameCameraSaveCurrent = NoCall;
    a.GameCameraRestoreLastSave = NoCall;
    a.SaveLogicViewport = NoCall;
    a.GetLogicViewport = GetLogicViewport;
    a.GameCameraSetType = SetType;
    a.GameCameraSetFov = SetFov;
    a.GameCameraSet = SetCamera;
    a.GameCameraSetNearFarPlane = SetNearFar;
    a.Simple3DProcedureObjCreate = CreateQuad;
    a.Texture3DCreate = CreateTexture;
    a.MyBitmapCreate = CreateBitmap;
    a.MyBitmapCreateEmpty = CreateEmptyBitmap;
    a.ShowStringEx = NoCall;
    a.ClearBuffer = ClearBuffer;
    a.PakFOpen = PakOpen;
    a.PakFClose = PakClose;
    a.PAKFRead = PakRead;
    a.PakFSeek = PakSeek;
    a.PakFTell = PakTell;
    return a;
}

}  // namespace mova::inspect
