// The test support on the Direct3D 9 host: its control calls, and image
// files written through D3DX.
#include "host_test_support.h"

#include <windows.h>
#include <d3d9.h>
#include <d3dx9tex.h>

#include "d3d9_host.h"

namespace mova::test {
namespace {

// Saves straight-alpha RGBA pixels through a system-memory surface.
bool SaveImage(const std::string& path, D3DXIMAGE_FILEFORMAT format, int width, int height,
               const std::vector<uint8_t>& rgba) {
    IDirect3DDevice9* device = D3d9HostDevice();
    IDirect3DSurface9* surface = nullptr;
    // System-memory surfaces can be locked and written by the CPU. A missing device is caught by
    // the same test, before there is a surface to release.
    if (!device || FAILED(device->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                                              D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                              nullptr))) {
        return false;
    }
    D3DLOCKED_RECT locked{};
    bool saved = false;
    if (SUCCEEDED(surface->LockRect(&locked, nullptr, 0))) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = rgba.data() + static_cast<size_t>(y) * width * 4;
            // Destination rows are found through the pitch, which may be larger than width * 4;
            // the source rows are packed without gaps.
            uint8_t* dst = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(locked.Pitch) * y;
            for (int x = 0; x < width; ++x, src += 4, dst += 4) {
                // D3DFMT_A8R8G8B8 lies in memory as blue, green, red, alpha, so red and blue trade
                // places: RGBA 240, 140, 20, 255 is stored as 20, 140, 240, 255.
                dst[0] = src[2], dst[1] = src[1], dst[2] = src[0], dst[3] = src[3];
            }
        }
        // The lock has to end before D3DX reads the surface. When locking fails, saved stays false
        // and the surface is still released below.
        surface->UnlockRect();
        saved = SUCCEEDED(D3DXSaveSurfaceToFileA(path.c_str(), format, surface, nullptr, nullptr));
    }
    surface->Release();
    return saved;
}

}  // namespace

Frame ReadFrame() {
    Frame f;
    f.width = D3d9HostOutputWidth();
    f.height = D3d9HostOutputHeight();
    f.rgba.assign(static_cast<size_t>(f.width) * f.height * 4, 0);
    // A failed read leaves rgba empty while width and height stay set. Check for emptiness before
    // comparing frames, since two failed reads would compare equal.
    if (!D3d9HostReadPixels(f.rgba.data())) f.rgba.clear();
    return f;
}

bool HostSetOutputSize(int width, int height) { return D3d9HostSetOutputSize(width, height); }
void HostBeginFrame() { D3d9HostBeginFrame(); }
const char* HostFileErrors() { return D3d9HostFileErrors(); }
void HostClearFileErrors() { D3d9HostClearFileErrors(); }
bool HostWritesJpeg() { return true; }
// Wine's encoder subsamples the chroma: flat colours move by up to 20.
int JpegTolerance() { return 24; }

std::string UniqueName(const std::string& prefix) { return prefix + std::to_string(GetCurrentProcessId()); }

// Size and background are set before the host's frame begins; the library's frame starts last.
// Background channels are narrowed to bytes, so they must lie in 0 to 255.
void BeginFrame(int width, int height, Pixel background) {
    D3d9HostSetOutputSize(width, height);
    D3d9HostSetBackground(static_cast<uint8_t>(background.r), static_cast<uint8_t>(background.g),
                          static_cast<uint8_t>(background.b), static_cast<uint8_t>(background.a));
    D3d9HostBeginFrame();
    StartLibraryFrame(width, height);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    return SaveImage(path, D3DXIFF_PNG, width, height, rgba);
}

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The caller's pixels stay as they are; only the copy gets its alpha bytes, at index 3, 7, 11
    // and so on, set to opaque.
    std::vector<uint8_t> opaque = rgba;
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    return SaveImage(path, D3DXIFF_JPG, width, height, opaque);
}

}  // namespace mova::test
