// Textures from image files through D3DX, empty ones for video frames, and
// pixels written into them. Every texture is A8R8G8B8 with straight alpha,
// one mip level, in the managed pool.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>

namespace mova::d3d9host {

// A PNG or JPEG file (or anything else D3DX reads) at its own size, not
// stretched to a power of two. On failure null, and `error` says why.
IDirect3DTexture9* LoadTextureFile(IDirect3DDevice9* device, const std::string& path, int& width, int& height,
                                   std::string& error);

// A transparent texture of width x height; null when the device refuses it.
IDirect3DTexture9* CreateEmptyTexture(IDirect3DDevice9* device, int width, int height);

// Writes a width x height block of RGBA pixels whose rows are `rowPixels`
// apart to (x, y) of the texture; the caller clips.
void WritePixels(IDirect3DTexture9* texture, int x, int y, int width, int height, int rowPixels,
                 const uint8_t* rgba);

}  // namespace mova::d3d9host
