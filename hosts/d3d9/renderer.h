// Every draw of the host: the fixed-function states set once per device
// (and again after each reset), and the one textured-triangle draw that
// bitmaps and quads both go through. A real engine has its own state cache
// and shaders; the fixed-function pipeline is enough for a textured quad
// multiplied by a colour.
//
// The output holds premultiplied colour, so that layers blended over a
// transparent background keep their coverage in alpha; reading it back
// gives straight alpha again.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>

namespace mova::d3d9host {

struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

// Blend factors for the colour and for the alpha channel.
struct BlendFactors {
    D3DBLEND srcColor;
    D3DBLEND dstColor;
    D3DBLEND srcAlpha;
    D3DBLEND dstAlpha;
};

// The library's codes are Direct3D 9 blend factors; 1 .. 10 (zero, one,
// source colour and its inverse, source alpha and its inverse, destination
// alpha and its inverse, destination colour and its inverse) pass as they
// are. Any other code falls back to the library's usual pair, source alpha
// over its inverse, as on the OpenGL ES host.
BlendFactors MapBlendCodes(int srcBlend, int dstBlend);

struct DrawCall {
    IDirect3DTexture9* texture = nullptr;
    const float* positions = nullptr;   // x, y, z per vertex
    const float* texcoords = nullptr;   // u, v per vertex; v = 0 is the image's top row
    int vertexCount = 0;
    D3DXMATRIX matrix;                  // positions to clip space
    float factor[4] = {1, 1, 1, 1};     // red, green, blue, alpha multipliers
    int srcBlend = 5;
    int dstBlend = 6;
};

// After device creation and after every reset: a reset puts every render
// state back to its default.
void SetFixedStates(IDirect3DDevice9* device);
void ClearOutput(IDirect3DDevice9* device, Rgba8 background);
// Inside a scene.
void DrawTriangles(IDirect3DDevice9* device, const DrawCall& call);

}  // namespace mova::d3d9host
