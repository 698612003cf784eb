// Every GL call of the host: the output framebuffer, textures and the one
// textured-triangle draw that bitmaps and quads both go through.
//
// The output holds premultiplied colour, so that layers blended over a
// transparent background keep their coverage in alpha; reading it back
// gives straight alpha again.
#pragma once

#include <cstdint>
#include <string>

#include "camera.h"

namespace mova::glhost {

struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

// GL blend factors for the colour and the alpha channel.
struct BlendFactors {
    unsigned srcColor;
    unsigned dstColor;
    unsigned srcAlpha;
    unsigned dstAlpha;
};

// Direct3D 9 blend codes (1 zero, 2 one, 3 source colour, 4 its inverse,
// 5 source alpha, 6 its inverse, 7 destination alpha, 8 its inverse,
// 9 destination colour, 10 its inverse) to GL. A code outside 1..10 falls
// back to the library's usual pair, source alpha over its inverse.
BlendFactors MapBlendCodes(int srcBlend, int dstBlend);

struct Renderer {
    unsigned program = 0;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned framebuffer = 0;
    unsigned colorBuffer = 0;
    int matrixLocation = -1;
    int factorLocation = -1;
    int width = 0;
    int height = 0;
};

struct DrawCall {
    unsigned texture = 0;
    const float* positions = nullptr;   // x, y, z per vertex
    const float* texcoords = nullptr;   // u, v per vertex; v = 0 is the image's top row
    int vertexCount = 0;
    Mat4 matrix;                        // positions to clip space
    float factor[4] = {1, 1, 1, 1};     // red, green, blue, alpha multipliers
    int srcBlend = 5;
    int dstBlend = 6;
};

// All of these need the host's context current.
bool CreateRenderer(Renderer& r, std::string& error);
void DestroyRenderer(Renderer& r);
bool ResizeOutput(Renderer& r, int width, int height, std::string& error);
void BindOutput(const Renderer& r);
void ClearOutput(const Renderer& r, Rgba8 background);
void DrawTriangles(const Renderer& r, const DrawCall& call);
// Straight alpha, rows top first. Over an opaque background the output is
// opaque whatever a blend wrote into alpha, as on a game's back buffer.
bool ReadOutput(const Renderer& r, bool opaque, uint8_t* rgba);
void PresentOutput(const Renderer& r, int drawableWidth, int drawableHeight);

int MaxTextureSize();
// A texture of width x height RGBA pixels (rows top first), transparent when
// `rgba` is null; 0 on failure.
unsigned CreateTexture(int width, int height, const uint8_t* rgba);
// Writes a width x height block whose rows are `rowPixels` apart at (x, y).
void UploadTexture(unsigned texture, int x, int y, int width, int height, int rowPixels,
                   const uint8_t* rgba);
void DeleteTexture(unsigned texture);

}  // namespace mova::glhost
