/*
 * Owns the window, the Direct3D device and the offscreen target that all drawing goes to.
 * CreateDevice builds them in that order and DestroyDevice takes them down in reverse. A frame
 * opens its scene through EnsureScene; resizing, resetting, reading back, presenting and
 * destroying each close it first. The output is a pair of surfaces of equal size and format:
 * pTarget is drawn to, and pReadback receives its copy for the CPU. Window messages reach the same
 * Device through a pointer stored in the window.
 */
#include "device.h"

#include <cstdio>
#include <vector>

namespace mova::d3d9host {
namespace {

const char* const kWindowClass = "MovaD3d9HostWindow";

// Gives text such as "CreateDevice failed (HRESULT 0x8876086c)"; anything beyond the buffer is cut
// off.
std::string HresultText(const char* what, HRESULT hr) {
    char text[96];
    std::snprintf(text, sizeof(text), "%s failed (HRESULT 0x%08lx)", what, static_cast<unsigned long>(hr));
    return text;
}

// Takes the pointer by reference and nulls it, so a second release of the same member does
// nothing.
template <typename T>
void SafeRelease(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

Device* DeviceOf(HWND window) {
    return reinterpret_cast<Device*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The Device is null for messages sent while CreateWindowA is still running, hence the tests.
// WM_CLOSE only raises the flag: passing it on to DefWindowProcA would destroy the window under
// the device. A key held down repeats WM_KEYDOWN and so queues several entries.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Device* d = DeviceOf(window);
    switch (message) {
        case WM_CLOSE:
            if (d) d->bClosed = true;
            return 0;
        case WM_KEYDOWN:
            if (d) d->keys.push_back(static_cast<int>(wParam));
            return 0;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool MakeWindow(Device& d, const char* title, int width, int height, bool visible, std::string& error) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    // Registered once per process; a second registration fails harmlessly.
    RegisterClassA(&windowClass);
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT rect{0, 0, width, height};
    // Grows the client rectangle by the frame and caption. Left and top can turn negative, so the
    // outer size is right minus left and bottom minus top.
    AdjustWindowRect(&rect, style, FALSE);
    d.hWindow = CreateWindowA(kWindowClass, title ? title : "", style, CW_USEDEFAULT, CW_USEDEFAULT,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
    if (!d.hWindow) {
        error = "cannot create a window (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // The window keeps this address, so the Device must not move or die before DestroyWindow.
    SetWindowLongPtrA(d.hWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&d));
    d.bVisible = visible;
    if (visible) ShowWindow(d.hWindow, SW_SHOW);
    return true;
}

}  // namespace

bool CreateDevice(Device& d, const char* title, int width, int height, bool visible, std::string& error) {
    if (!MakeWindow(d, title, width, height, visible, error)) return false;
    d.pD3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d.pD3d) {
        error = "Direct3DCreate9 answers null (under wine: is an X server running, and are the 32-bit "
                "Mesa GL drivers installed?)";
        DestroyDevice(d);
        return false;
    }
    // Kept in the Device because every later Reset uses them again. The back buffer therefore
    // stays at its creation size even when the output is resized.
    d.params = D3DPRESENT_PARAMETERS{};
    d.params.Windowed = TRUE;
    d.params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    d.params.BackBufferFormat = D3DFMT_UNKNOWN;   // the desktop's
    d.params.hDeviceWindow = d.hWindow;
    // Headless, the back buffer is never shown: keep it small.
    d.params.BackBufferWidth = visible ? static_cast<UINT>(width) : 1;
    d.params.BackBufferHeight = visible ? static_cast<UINT>(height) : 1;
    d.params.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    // FPU_PRESERVE: without it Direct3D 9 puts the thread's x87 unit into
    // single precision, under the library and the rest of the game.
    HRESULT hr = d.pD3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, d.hWindow,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                      &d.params, &d.pDevice);
    if (FAILED(hr)) {
        error = HresultText("CreateDevice", hr);
        DestroyDevice(d);
        return false;
    }
    if (!CreateOutput(d, width, height, error)) {
        DestroyDevice(d);
        return false;
    }
    return true;
}

// Also cleans up after a partly failed CreateDevice, so each step accepts members that are still
// null. The scene and surfaces go before the device, and the window goes last because the device
// was created on it.
void DestroyDevice(Device& d) {
    EndScene(d);
    ReleaseOutput(d);
    SafeRelease(d.pDevice);
    SafeRelease(d.pD3d);
    if (d.hWindow) DestroyWindow(d.hWindow);
    d.hWindow = nullptr;
    d.keys.clear();
    d.bClosed = false;
}

bool CreateOutput(Device& d, int width, int height, std::string& error) {
    D3DCAPS9 caps{};
    d.pDevice->GetDeviceCaps(&caps);
    // Checked before anything is released, so a size out of range leaves the current output
    // untouched.
    if (width < 1 || height < 1 || static_cast<DWORD>(width) > caps.MaxTextureWidth ||
        static_cast<DWORD>(height) > caps.MaxTextureHeight) {
        error = "output size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1 .. " +
                std::to_string(caps.MaxTextureWidth);
        return false;
    }
    EndScene(d);
    ReleaseOutput(d);
    // Alpha in the target, so that a transparent background keeps coverage.
    HRESULT hr = d.pDevice->CreateRenderTarget(static_cast<UINT>(width), static_cast<UINT>(height),
                                               D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &d.pTarget,
                                               nullptr);
    if (SUCCEEDED(hr)) {
        hr = d.pDevice->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                                    D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &d.pReadback, nullptr);
    }
    if (FAILED(hr)) {
        error = HresultText("creating the output render target", hr);
        ReleaseOutput(d);
        return false;
    }
    // Needed after every creation and reset, since a new or reset device draws to its back buffer.
    // The size is recorded only here, so nWidth and nHeight keep the last size that worked.
    d.pDevice->SetRenderTarget(0, d.pTarget);
    d.nWidth = width;
    d.nHeight = height;
    return true;
}

void ReleaseOutput(Device& d) {
    SafeRelease(d.pTarget);
    SafeRelease(d.pReadback);
}

// Any result other than the two lost-device codes counts as Ready.
DeviceStatus CheckDevice(Device& d) {
    HRESULT hr = d.pDevice->TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST) return DeviceStatus::Lost;
    if (hr == D3DERR_DEVICENOTRESET) return DeviceStatus::NeedsReset;
    return DeviceStatus::Ready;
}

bool ResetDevice(Device& d, std::string& error) {
    EndScene(d);
    // Reset fails while any default-pool resource is alive. A real engine
    // releases its dynamic vertex buffers, depth buffers and render targets
    // here as well; managed textures are restored by Direct3D itself.
    SafeRelease(d.pTarget);
    // If this fails, pTarget stays null, and ReadOutput and PresentOutput return early until a
    // later reset succeeds. nWidth and nHeight survive for recreating the output.
    HRESULT hr = d.pDevice->Reset(&d.params);
    if (FAILED(hr)) {
        error = HresultText("Reset", hr);
        return false;
    }
    SafeRelease(d.pReadback);
    return CreateOutput(d, d.nWidth, d.nHeight, error);
}

// Can be called before every draw: it does nothing inside an open scene, and a refused BeginScene
// leaves the flag false so the next call tries again.
void EnsureScene(Device& d) {
    if (d.pDevice && !d.bInScene && SUCCEEDED(d.pDevice->BeginScene())) d.bInScene = true;
}

void EndScene(Device& d) {
    if (d.pDevice && d.bInScene) d.pDevice->EndScene();
    d.bInScene = false;
}

namespace {

// Divides colour by alpha, rounding to nearest; a must not be 0. With c = 64 and a = 128, (16320 +
// 64) / 128 gives 128. Blending can leave c above a: c = 200 with a = 100 gives 510, which is
// clamped to 255.
uint8_t Unpremultiply(uint8_t c, uint8_t a) {
    unsigned v = (static_cast<unsigned>(c) * 255u + a / 2u) / a;
    return static_cast<uint8_t>(v > 255u ? 255u : v);
}

}  // namespace

bool ReadOutput(Device& d, bool opaque, uint8_t* rgba) {
    if (!rgba || !d.pTarget || !d.pReadback) return false;
    EndScene(d);
    if (FAILED(d.pDevice->GetRenderTargetData(d.pTarget, d.pReadback))) return false;
    D3DLOCKED_RECT locked{};
    if (FAILED(d.pReadback->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return false;
    // A8R8G8B8 is B, G, R, A in memory; rows already run top to bottom.
    for (int y = 0; y < d.nHeight; ++y) {
        // Source rows are Pitch bytes apart, which may be more than width x 4, while the caller's
        // rows are packed tightly.
        const uint8_t* src = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(locked.Pitch) * y;
        uint8_t* dst = rgba + static_cast<size_t>(d.nWidth) * 4 * y;
        for (int x = 0; x < d.nWidth; ++x, src += 4, dst += 4) {
            uint8_t a = opaque ? 255 : src[3];
            // Full alpha needs no division, and zero alpha must not reach it.
            if (a == 255) {
                dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
            } else if (a == 0) {
                dst[0] = dst[1] = dst[2] = 0;
            } else {
                dst[0] = Unpremultiply(src[2], a);
                dst[1] = Unpremultiply(src[1], a);
                dst[2] = Unpremultiply(src[0], a);
            }
            dst[3] = a;
        }
    }
    d.pReadback->UnlockRect();
    return true;
}

void PresentOutput(Device& d) {
    if (!d.bVisible || !d.pTarget) return;
    EndScene(d);
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(d.pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        // Scales between the output and the fixed back buffer: a 1600 x 1200 output in an 800 x
        // 600 window is shown at half size.
        d.pDevice->StretchRect(d.pTarget, nullptr, backBuffer, nullptr, D3DTEXF_LINEAR);
        backBuffer->Release();
    }
    // A lost device shows up here as D3DERR_DEVICELOST; the next frame's
    // CheckDevice deals with it.
    d.pDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

void PumpMessages(Device&) {
    MSG message;
    // Returns as soon as the queue is empty instead of waiting. The null window handle takes
    // messages for all windows of this thread, not just the host's.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void SetWindowTitle(Device& d, const char* title) {
    if (d.hWindow) SetWindowTextA(d.hWindow, title ? title : "");
}

}  // namespace mova::d3d9host
