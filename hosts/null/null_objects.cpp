/*
 * Supplies inert bitmaps, textures and quads that still have real lifetimes. The factory functions
 * allocate them, and Release deletes them without counting references, so each object must be
 * released exactly once and not used afterwards.
 */
#include "null_objects.h"

namespace mova::null_host {
namespace {

// Released through slot 0 like any host object; never deleted otherwise.
class NullTexture final : public VyrTexture {
public:
    void Release() override { delete this; }

private:
    // Private, so that outside code cannot delete the object directly or put one on the stack,
    // where `delete this` would be invalid.
    ~NullTexture() = default;
};

class NullBitmap final : public VyrBitmap {
public:
    NullBitmap(int width, int height) : width_(width), height_(height) {}

    void Release() override {
        // Comes before `delete this`, after which the member can no longer be read.
        texture_->Release();
        delete this;
    }
    // Lends the bitmap's own texture. A caller that released it would make the bitmap's Release
    // free it twice.
    VyrTexture* GetTexture() override { return texture_; }
    void Draw(int, int, int, int, int, int, int, int, int, void*, float, float, float) override {}
    int Width() override { return width_; }
    int Height() override { return height_; }
    void CopyPixels(int, int, int, int, void*) override {}

private:
    ~NullBitmap() = default;
    int width_;
    int height_;
    VyrTexture* texture_ = new NullTexture;   // the bitmap's own, released with it
};

class NullQuad final : public VyrProcedure3D {
public:
    void Release() override { delete this; }
    void SetTexture(VyrTexture*) override {}
    void SetColorFactors(float, float, float, float) override {}
    void Draw(const float*, const float*, int, int) override {}
    void Unused4() override {}
    void SetGeometry(int, const float*, const float*) override {}

private:
    ~NullQuad() = default;
};

}  // namespace

VyrBitmap* NewBitmap(int width, int height) { return new NullBitmap(width, height); }
VyrTexture* NewTexture() { return new NullTexture; }
VyrProcedure3D* NewQuad() { return new NullQuad; }

}  // namespace mova::null_host
