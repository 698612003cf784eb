#include "renderer.h"

#include <vector>

namespace mova::d3d9host {
namespace {

struct Vertex {
    float x, y, z;
    float u, v;
};
constexpr DWORD kVertexFormat = D3DFVF_XYZ | D3DFVF_TEX1;

D3DBLEND Factor(int code, D3DBLEND fallback) {
    return code >= D3DBLEND_ZERO && code <= D3DBLEND_INVDESTCOLOR ? static_cast<D3DBLEND>(code) : fallback;
}

float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// The colour factors as the texture factor, which the texture is multiplied
// by: eight bits a channel, as the output has.
D3DCOLOR FactorColour(const float* f) {
    auto byte = [](float v) { return static_cast<int>(Clamp01(v) * 255.0f + 0.5f); };
    return D3DCOLOR_ARGB(byte(f[3]), byte(f[0]), byte(f[1]), byte(f[2]));
}

}  // namespace

BlendFactors MapBlendCodes(int srcBlend, int dstBlend) {
    BlendFactors f{};
    f.srcColor = Factor(srcBlend, D3DBLEND_SRCALPHA);
    f.dstColor = Factor(dstBlend, D3DBLEND_INVSRCALPHA);
    // The output is premultiplied: a source weighted by its own alpha adds
    // exactly that alpha to the coverage.
    f.srcAlpha = f.srcColor == D3DBLEND_SRCALPHA ? D3DBLEND_ONE : f.srcColor;
    f.dstAlpha = f.dstColor;
    return f;
}

void SetFixedStates(IDirect3DDevice9* device) {
    // The library orders 3D layers itself and draws both faces of a quad.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
    // Texture times the colour factors, in colour and in alpha.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // Bilinear, no mipmaps, edges clamped: what the OpenGL ES host samples.
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // Positions arrive already in clip space through the projection alone.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetFVF(kVertexFormat);
}

void ClearOutput(IDirect3DDevice9* device, Rgba8 background) {
    unsigned a = background.a;
    auto premultiplied = [a](uint8_t c) { return (c * a + 127u) / 255u; };
    device->Clear(0, nullptr, D3DCLEAR_TARGET,
                  D3DCOLOR_ARGB(a, premultiplied(background.r), premultiplied(background.g),
                                premultiplied(background.b)),
                  1.0f, 0);
}

void DrawTriangles(IDirect3DDevice9* device, const DrawCall& call) {
    if (!device || !call.texture || !call.positions || !call.texcoords || call.vertexCount < 1) return;
    // A real engine keeps a dynamic vertex buffer (default pool, recreated
    // after a reset); DrawPrimitiveUP copies the vertices for us.
    std::vector<Vertex> vertices(static_cast<size_t>(call.vertexCount));
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = {call.positions[i * 3], call.positions[i * 3 + 1], call.positions[i * 3 + 2],
                       call.texcoords[i * 2], call.texcoords[i * 2 + 1]};
    }
    device->SetTransform(D3DTS_PROJECTION, &call.matrix);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, FactorColour(call.factor));
    BlendFactors f = MapBlendCodes(call.srcBlend, call.dstBlend);
    device->SetRenderState(D3DRS_SRCBLEND, f.srcColor);
    device->SetRenderState(D3DRS_DESTBLEND, f.dstColor);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, f.srcAlpha);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, f.dstAlpha);
    device->SetTexture(0, call.texture);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(call.vertexCount / 3), vertices.data(),
                            sizeof(Vertex));
    device->SetTexture(0, nullptr);
}

}  // namespace mova::d3d9host
