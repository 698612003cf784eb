// The Direct3D 9 device, its window and the output render target: creation,
// the lost-device reset, reading the output back and showing it.
#pragma once

#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <deque>
#include <string>

namespace mova::d3d9host {

struct Device {
    HWND hWindow = nullptr;
    bool bVisible = false;
    bool bClosed = false;            // the user closed the window
    std::deque<int> keys;            // keys pressed, oldest first
    IDirect3D9* pD3d = nullptr;
    IDirect3DDevice9* pDevice = nullptr;
    D3DPRESENT_PARAMETERS params{};
    // The output. The render target lives in the default pool and must be
    // released before every reset; the read-back copy lives in system memory
    // and survives resets.
    IDirect3DSurface9* pTarget = nullptr;
    IDirect3DSurface9* pReadback = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    bool bInScene = false;
};

enum class DeviceStatus { Ready, Lost, NeedsReset };

// A hidden window (headless) or a shown one of the given client size owns
// the device; HAL with software vertex processing, which every Direct3D 9
// implementation has (a game asks for hardware vertex processing first).
bool CreateDevice(Device& d, const char* title, int width, int height, bool visible, std::string& error);
void DestroyDevice(Device& d);

// The output render target and its read-back copy at a new size.
bool CreateOutput(Device& d, int width, int height, std::string& error);
void ReleaseOutput(Device& d);

DeviceStatus CheckDevice(Device& d);
// Releases the default-pool output, resets the device with its own
// parameters and recreates the output; render states are the caller's.
bool ResetDevice(Device& d, std::string& error);

// Drawing happens inside one scene per frame; these open it when it is not
// open yet and close it before the output is read or shown.
void EnsureScene(Device& d);
void EndScene(Device& d);

// Straight alpha, rows top first. Over an opaque background the output is
// opaque whatever a blend wrote into alpha, as on a game's back buffer.
bool ReadOutput(Device& d, bool opaque, uint8_t* rgba);
void PresentOutput(Device& d);

// The window's messages; keys go to `d.keys`, closing sets `d.bClosed`.
void PumpMessages(Device& d);
void SetWindowTitle(Device& d, const char* title);

}  // namespace mova::d3d9host
