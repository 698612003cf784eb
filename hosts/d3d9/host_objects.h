// The host's drawing objects behind the library's slot layouts. Their
// Direct3D textures are in the managed pool: Direct3D keeps a copy in system
// memory and restores them after a reset, so the library's objects never
// need recreating. (A game that streams video into default-pool dynamic
// textures must refill those after a reset instead.)
#pragma once

#include <d3d9.h>

#include <vector>

#include <mova/host_interface.h>

namespace mova::d3d9host {

class D3d9Texture final : public VyrTexture {
public:
    D3d9Texture(IDirect3DTexture9* texture, int width, int height, bool ownedByBitmap);
    ~D3d9Texture();
    D3d9Texture(const D3d9Texture&) = delete;
    D3d9Texture& operator=(const D3d9Texture&) = delete;

    // A bitmap's own texture goes with the bitmap: releasing it alone does
    // nothing.
    void Release() override;

    IDirect3DTexture9* Texture() const { return texture_; }   // null once the device is gone
    void DropDeviceTexture();
    int width;
    int height;

private:
    IDirect3DTexture9* texture_;
    bool ownedByBitmap_;
};

class D3d9Bitmap final : public VyrBitmap {
public:
    D3d9Bitmap(IDirect3DTexture9* texture, int width, int height);

    void Release() override;
    VyrTexture* GetTexture() override;
    void Draw(int x, int y, int a3, int a4, int a5, int alpha, int a7, int srcBlend, int dstBlend,
              void* a10, float a11, float a12, float a13) override;
    int Width() override;
    int Height() override;
    void CopyPixels(int x, int y, int width, int height, void* pixels) override;

private:
    ~D3d9Bitmap() = default;
    D3d9Texture texture_;
};

class D3d9Quad final : public VyrProcedure3D {
public:
    void Release() override;
    void SetTexture(VyrTexture* texture) override;
    void SetColorFactors(float alpha, float red, float green, float blue) override;
    void Draw(const float* first, const float* second, int srcBlend, int dstBlend) override;
    void Unused4() override;
    void SetGeometry(int triangles, const float* positions, const float* texcoords) override;

private:
    ~D3d9Quad() = default;
    VyrTexture* texture_ = nullptr;
    float factor_[4] = {1, 1, 1, 1};   // red, green, blue, alpha
    std::vector<float> positions_;
    std::vector<float> texcoords_;
};

// Null without a device.
D3d9Quad* NewQuad();

}  // namespace mova::d3d9host
