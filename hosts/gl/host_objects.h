// The host's drawing objects behind the library's slot layouts.
#pragma once

#include <cstdint>
#include <vector>

#include <mova/host_interface.h>

namespace mova::glhost {

struct Image;

class GlTexture final : public VyrTexture {
public:
    GlTexture(unsigned name, int width, int height, bool ownedByBitmap);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // A bitmap's own texture goes with the bitmap: releasing it alone does
    // nothing.
    void Release() override;

    unsigned Name() const;   // 0 once the context that made it is gone
    int width;
    int height;

private:
    unsigned name_;
    uint32_t generation_;
    bool ownedByBitmap_;
};

class GlBitmap final : public VyrBitmap {
public:
    GlBitmap(unsigned name, int width, int height);

    void Release() override;
    VyrTexture* GetTexture() override;
    void Draw(int x, int y, int a3, int a4, int a5, int alpha, int a7, int srcBlend, int dstBlend,
              void* a10, float a11, float a12, float a13) override;
    int Width() override;
    int Height() override;
    void CopyPixels(int x, int y, int width, int height, void* pixels) override;

private:
    ~GlBitmap() = default;
    GlTexture texture_;
};

class GlQuad final : public VyrProcedure3D {
public:
    void Release() override;
    void SetTexture(VyrTexture* texture) override;
    void SetColorFactors(float alpha, float red, float green, float blue) override;
    void Draw(const float* first, const float* second, int srcBlend, int dstBlend) override;
    void Unused4() override;
    void SetGeometry(int triangles, const float* positions, const float* texcoords) override;

private:
    ~GlQuad() = default;
    VyrTexture* texture_ = nullptr;
    float factor_[4] = {1, 1, 1, 1};   // red, green, blue, alpha
    std::vector<float> positions_;
    std::vector<float> texcoords_;
};

// Null without a context or when GL refuses the size.
GlTexture* NewTexture(const Image& image);
GlBitmap* NewBitmap(const Image& image);
GlBitmap* NewEmptyBitmap(int width, int height);
GlQuad* NewQuad();

}  // namespace mova::glhost
