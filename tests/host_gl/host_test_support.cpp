// The parts of the test support that every host shares: pixels, images and
// the library's own sequence of calls.
#include "host_test_support.h"

#include <cstdlib>

namespace mova::test {

// Holds what the tests need on any host: pixel access and comparison, generated images, and the
// geometry, bitmaps and camera calls the library would issue. Images are tightly packed RGBA with
// the top row first, and MakeImage, Frame::At and MakeFilledBitmap all rely on that layout. The
// objects from the two last Make functions belong to the caller, who releases them.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Pixel Frame::At(int x, int y) const {
    // In a frame 64 wide, pixel (2, 1) starts at byte (1 * 64 + 2) * 4 = 264. The coordinates are
    // not checked, so they must lie inside the frame and rgba must be filled.
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Near(Pixel got, Pixel want, int tolerance) {
    // The limit is inclusive and applies to each channel alone: with tolerance 2, a pixel off by 2
    // in all four still passes.
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

std::string Text(Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ", " + std::to_string(p.a) + ")";
}

std::vector<uint8_t> MakeImage(int width, int height, Pixel (*at)(int x, int y)) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Pixel p = at(x, y);
            uint8_t* d = out.data() + (static_cast<size_t>(y) * width + x) * 4;
            d[0] = static_cast<uint8_t>(p.r);
            d[1] = static_cast<uint8_t>(p.g);
            d[2] = static_cast<uint8_t>(p.b);
            d[3] = static_cast<uint8_t>(p.a);
        }
    }
    return out;
}

void StartLibraryFrame(int width, int height) {
    Vyr_GameCameraSaveCurrent();
    Vyr_SaveLogicViewport();
    Vyr_ChangeViewportResolution(0, 0, width, height, 0);
    Vyr_GameCameraSetType(0);
    Vyr_GameCameraSetNearFarPlane(1.0f, 80000.0f);
    Vyr_GameCameraSetFov(0.0f);
    Vyr_GameCameraSet(0, 0, 0, 1);
    Vyr_GameCameraSet(0, 0, 0, 2);
    Vyr_ClearBuffer(1, 0, 0, 1);
}

std::vector<float> TranslatedDrawMatrix(float x, float y, float z) {
    // The translation sits in elements 12 to 14 as x, z, y: (10, 5, 0) is stored as 10, 0, 5.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, z, y, 1};
}

VyrProcedure3D* MakeLayerQuad(int width, int height) {
    VyrProcedure3D* quad = Vyr_Simple3DProcedureObjCreate(nullptr, 0, 1, 5, 6);
    if (!quad) return nullptr;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // Two triangles of three x, y, z corners each, sharing the diagonal from (w, 0) to (0, h) in x
    // and z. The texture's v is 0 at z = 0 and 1 at z = h, so the image's top row lies along z =
    // 0.
    const float positions[18] = {0, 0, h, w, 0, h, w, 0, 0, w, 0, 0, 0, 0, 0, 0, 0, h};
    const float texcoords[12] = {0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1};
    quad->SetGeometry(2, positions, texcoords);
    return quad;
}

VyrBitmap* MakeFilledBitmap(int width, int height, const std::vector<uint8_t>& rgba) {
    VyrBitmap* bitmap = Vyr_MyBitmapCreateEmpty(width, height);
    // CopyPixels takes a non-const pointer, hence the cast. rgba must hold width * height * 4
    // bytes.
    if (bitmap) bitmap->CopyPixels(0, 0, width, height, const_cast<uint8_t*>(rgba.data()));
    return bitmap;
}

}  // namespace mova::test
