// The smallest engine the library plays examples/flat on: every entry point of
// Pictor, files read from disk, bitmaps that count their draws instead of
// drawing. A real host draws in Draw and keeps the camera calls; the rest is
// the same. docs/host-integration.md walks through it.
#include <cstdio>
#include <string>

#define MOVA_HOST_DECLARE_ENTRY_POINTS
#include <mova/host_interface.h>

#include "minimal_host.h"

#define ENTRY extern "C" __attribute__((visibility("default")))

namespace {

MinimalCounts counts;

// The library names files with backslashes, as a game does.
std::string NativePath(const char* path) {
    std::string native = path ? path : "";
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

class Texture final : public VyrTexture {
public:
    void Release() override { delete this; }
};

class Bitmap final : public VyrBitmap {
public:
    Bitmap(int width, int height) : width_(width), height_(height) { ++counts.live; }
    void Release() override {
        --counts.live;
        delete texture_;
        delete this;
    }
    // The bitmap keeps owning its texture: the library never releases it.
    VyrTexture* GetTexture() override { return texture_ ? texture_ : (texture_ = new Texture); }
    void Draw(int, int, int, int, int, int alpha, int, int, int, void*, float, float, float) override {
        if (alpha > 0) ++counts.draws;
    }
    int Width() override { return width_; }
    int Height() override { return height_; }
    void CopyPixels(int, int, int, int, void*) override {}

private:
    ~Bitmap() = default;
    int width_;
    int height_;
    Texture* texture_ = nullptr;
};

}  // namespace

MinimalCounts& Counts() { return counts; }

ENTRY void Vyr_ChangeViewportResolution(int, int, int, int, int) {}
ENTRY void Vyr_GameCameraSaveCurrent(void) {}
ENTRY void Vyr_GameCameraRestoreLastSave(void) {}
ENTRY void Vyr_SaveLogicViewport(void) {}
ENTRY VyrTruth Vyr_GetLogicViewport(int* x, int* y, int* width, int* height) {
    *x = 0, *y = 0, *width = 1280, *height = 720;
    return 1;
}
ENTRY void Vyr_GameCameraSetType(int) {}
ENTRY void Vyr_GameCameraSetFov(float) {}
ENTRY void Vyr_GameCameraSet(float, float, float, int) {}
ENTRY void Vyr_GameCameraSetNearFarPlane(float, float) {}
ENTRY void Vyr_ShowStringEx(void) {}
ENTRY void Vyr_ClearBuffer(int, int, int, int) {}

// A missing file must answer null: the library then holds the composition at
// its start and asks again, as the game's engine makes it do.
ENTRY VyrBitmap* Vyr_MyBitmapCreate(const char* path) {
    std::FILE* file = std::fopen(NativePath(path).c_str(), "rb");
    if (!file) return nullptr;
    std::fclose(file);
    return new Bitmap(0, 0);  // a real host decodes the image here
}
ENTRY VyrBitmap* Vyr_MyBitmapCreateEmpty(int width, int height) { return new Bitmap(width, height); }
ENTRY VyrTexture* Vyr_Texture3DCreate(const char*) { return nullptr; }

// The packed files: plain files here.
ENTRY int Vyr_PakFOpen(const char* path, VyrPakHandle* handle) {
    std::FILE* file = std::fopen(NativePath(path).c_str(), "rb");
    *handle = file;
    return file ? 0 : 1;
}
ENTRY void Vyr_PakFClose(VyrPakHandle handle) { std::fclose(static_cast<std::FILE*>(handle)); }
ENTRY void Vyr_PAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    size_t read = std::fread(buffer, size, count, static_cast<std::FILE*>(handle));
    (void)read;  // the library does not look at it
}
ENTRY void Vyr_PakFSeek(VyrPakHandle handle, long offset, int origin) {
    std::fseek(static_cast<std::FILE*>(handle), offset, origin == 2 ? SEEK_END : SEEK_SET);
}
ENTRY long Vyr_PakFTell(VyrPakHandle handle) { return std::ftell(static_cast<std::FILE*>(handle)); }
