/*
 * Creates textures from image files or as blank surfaces, and copies pixel blocks into them under
 * a lock. Loading reads the entire file into memory, has D3DX decode it, then checks that the
 * texture kept the image's size; each failing step leaves its reason in the error string. A
 * returned texture belongs to the caller, who must release it.
 */
#include "texture_files.h"

#include <d3dx9tex.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace mova::d3d9host {
namespace {

// The whole file; a game reads it from its packed files instead.
bool ReadWholeFile(const std::string& path, std::vector<char>& bytes, std::string& error) {
    // Binary mode matters on Windows, where text mode would alter line-end bytes and corrupt the
    // image.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    bytes.clear();
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error, so the stream has to be asked, and before
    // fclose ends it.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || bytes.empty()) {
        error = failed ? "cannot read the file" : "the file is empty";
        return false;
    }
    return true;
}

}  // namespace

IDirect3DTexture9* LoadTextureFile(IDirect3DDevice9* device, const std::string& path, int& width, int& height,
                                   std::string& error) {
    std::vector<char> bytes;
    if (!ReadWholeFile(path, bytes, error)) return nullptr;
    D3DXIMAGE_INFO info{};
    IDirect3DTexture9* texture = nullptr;
    // The image's own size (D3DX would otherwise stretch it to a power of
    // two), no filter (no resampling), no colour key, a single level.
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()),
                                                     D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                                     D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                     D3DX_FILTER_NONE, 0, &info, nullptr, &texture);
    if (FAILED(hr)) {
        char text[80];
        std::snprintf(text, sizeof(text), "D3DX cannot read it as an image (HRESULT 0x%08lx)",
                      static_cast<unsigned long>(hr));
        error = text;
        return nullptr;
    }
    // info holds the size stored in the file, desc the size actually created. If a
    // 10000-pixel-wide image comes back 8192 wide, the two differ and the load fails.
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    if (desc.Width != info.Width || desc.Height != info.Height) {
        // The device shrank it: too large for a texture.
        texture->Release();
        error = "too large for a texture";
        return nullptr;
    }
    // Written only on success; after a failure the caller's values are unchanged.
    width = static_cast<int>(info.Width);
    height = static_cast<int>(info.Height);
    return texture;
}

IDirect3DTexture9* CreateEmptyTexture(IDirect3DDevice9* device, int width, int height) {
    if (!device || width < 1 || height < 1) return nullptr;
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &texture, nullptr))) {
        return nullptr;
    }
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        for (int y = 0; y < height; ++y) {
            // Cleared row by row because Pitch, the byte distance between rows, can exceed width x
            // 4. Zero bytes are transparent black.
            std::fill_n(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(locked.Pitch) * y,
                        static_cast<size_t>(width) * 4, uint8_t{0});
        }
        texture->UnlockRect(0);
    }
    return texture;
}

void WritePixels(IDirect3DTexture9* texture, int x, int y, int width, int height, int rowPixels,
                 const uint8_t* rgba) {
    // Right and bottom are exclusive: x = 10 with width 4 covers columns 10 to 13. Locking this
    // rectangle makes pBits point at its corner, so x and y are not added again below.
    RECT rect{x, y, x + width, y + height};
    D3DLOCKED_RECT locked{};
    if (!texture || FAILED(texture->LockRect(0, &locked, &rect, 0))) return;
    // RGBA in, B, G, R, A in memory.
    for (int row = 0; row < height; ++row) {
        // rowPixels counts pixels while Pitch counts bytes. A block clipped to 100 pixels from
        // rows of 1920 copies 400 bytes a row but steps 7680.
        const uint8_t* src = rgba + static_cast<size_t>(row) * rowPixels * 4;
        uint8_t* dst = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(locked.Pitch) * row;
        for (int i = 0; i < width; ++i, src += 4, dst += 4) {
            dst[0] = src[2], dst[1] = src[1], dst[2] = src[0], dst[3] = src[3];
        }
    }
    texture->UnlockRect(0);
}

}  // namespace mova::d3d9host
