// The control API of d3d9_host.h: the device, the output and its frames,
// and the lost-device reset.
#include "d3d9_host.h"

#include "host_objects.h"
#include "host_state.h"

namespace mova::d3d9host {

// The one host state of the process, built on the first call, so it is ready whenever it is first
// asked for.
HostState& Host() {
    static HostState state;
    return state;
}

// Opens the scene on demand, so the first draw or clear after a read-back or present starts a new
// one. Null means there is no device or BeginScene was refused, and callers must test for it.
IDirect3DDevice9* DrawingDevice() {
    HostState& host = Host();
    if (!host.bHasDevice) return nullptr;
    EnsureScene(host.device);
    return host.device.bInScene ? host.device.pDevice : nullptr;
}

void NoteFileError(const std::string& path, const std::string& reason) {
    Host().strFileErrors += path + ": " + reason + "\n";
}

namespace {

// The states and the output as they are on a new device.
void StartFrames(HostState& host) {
    SetFixedStates(host.device.pDevice);
    ResetViewport(host.view, host.device.nWidth, host.device.nHeight);
    // Must be set before DrawingDevice below, which answers null while the flag is false and would
    // leave the new target uncleared.
    host.bHasDevice = true;
    if (IDirect3DDevice9* device = DrawingDevice()) ClearOutput(device, host.background);
}

bool CreateHost(const char* title, int width, int height, bool visible) {
    HostState& host = Host();
    if (host.bHasDevice) {
        host.strLastError = "the host already has a device";
        return false;
    }
    if (width < 1 || height < 1) {
        host.strLastError = "the output needs a positive size";
        return false;
    }
    // bHasDevice is still false when this fails, so a later create call may try again.
    if (!CreateDevice(host.device, title, width, height, visible, host.strLastError)) return false;
    StartFrames(host);
    return true;
}

}  // namespace
}  // namespace mova::d3d9host

using namespace mova::d3d9host;

extern "C" {

bool D3d9HostCreateHeadless(int width, int height) { return CreateHost("mova d3d9 host", width, height, false); }

bool D3d9HostCreateWindow(const char* title, int width, int height) {
    return CreateHost(title, width, height, true);
}

void D3d9HostDestroy(void) {
    HostState& host = Host();
    if (!host.bHasDevice) return;
    // Objects the library still holds keep working as objects, without
    // anything to draw.
    for (D3d9Texture* texture : host.liveTextures) texture->DropDeviceTexture();
    // Comes after the loop, so the live textures are told to drop their device textures while the
    // device still exists.
    DestroyDevice(host.device);
    host.bHasDevice = false;
}

bool D3d9HostHasDevice(void) { return Host().bHasDevice; }

const char* D3d9HostLastError(void) { return Host().strLastError.c_str(); }

const char* D3d9HostRendererName(void) {
    // Static because the returned pointer refers into it after the call ends; the next successful
    // query overwrites it.
    static D3DADAPTER_IDENTIFIER9 identifier;
    HostState& host = Host();
    if (!host.bHasDevice || FAILED(host.device.pD3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier))) {
        return "";
    }
    return identifier.Description;
}

IDirect3DDevice9* D3d9HostDevice(void) { return Host().bHasDevice ? Host().device.pDevice : nullptr; }

bool D3d9HostSetOutputSize(int width, int height) {
    HostState& host = Host();
    if (!host.bHasDevice) {
        host.strLastError = "no device";
        return false;
    }
    // Asking for the current size keeps the target and its contents but still resets the logic
    // viewport.
    if (width != host.device.nWidth || height != host.device.nHeight) {
        int oldWidth = host.device.nWidth, oldHeight = host.device.nHeight;
        if (!CreateOutput(host.device, width, height, host.strLastError)) {
            // Keep the old size working.
            std::string unused;
            // The failed attempt may have released the old target already, so it is made again.
            // Its message goes to a scratch string, which leaves the first reason in strLastError.
            CreateOutput(host.device, oldWidth, oldHeight, unused);
            return false;
        }
    }
    ResetViewport(host.view, width, height);
    return true;
}

int D3d9HostOutputWidth(void) { return Host().bHasDevice ? Host().device.nWidth : 0; }

int D3d9HostOutputHeight(void) { return Host().bHasDevice ? Host().device.nHeight : 0; }

void D3d9HostSetBackground(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    Host().background = Rgba8{red, green, blue, alpha};
}

bool D3d9HostBeginFrame(void) {
    HostState& host = Host();
    if (!host.bHasDevice) return false;
    // What a game does at the top of every frame: a lost device draws
    // nothing until it can be reset.
    switch (CheckDevice(host.device)) {
        case DeviceStatus::Lost: return false;
        case DeviceStatus::NeedsReset:
            // The reset callback runs inside this call, before the frame's clear.
            if (!D3d9HostResetDevice()) return false;
            break;
        case DeviceStatus::Ready: break;
    }
    IDirect3DDevice9* device = DrawingDevice();
    if (!device) return false;
    ClearOutput(device, host.background);
    return true;
}

bool D3d9HostReadPixels(uint8_t* rgba) {
    HostState& host = Host();
    // The background's alpha picks the read-back mode: at 255 every pixel comes back opaque, below
    // that the target's own alpha is used.
    return host.bHasDevice && ReadOutput(host.device, host.background.a == 255, rgba);
}

void D3d9HostPresent(void) {
    HostState& host = Host();
    if (host.bHasDevice) PresentOutput(host.device);
}

void D3d9HostSetResetCallback(D3d9HostResetCallback callback) { Host().pResetCallback = callback; }

bool D3d9HostResetDevice(void) {
    HostState& host = Host();
    if (!host.bHasDevice) return false;
    if (!ResetDevice(host.device, host.strLastError)) return false;
    // A reset puts every state back to its default.
    SetFixedStates(host.device.pDevice);
    // Counted before the callback, so a callback that asks for D3d9HostResetCount sees this reset
    // included.
    ++host.nResets;
    if (host.pResetCallback) host.pResetCallback();
    return true;
}

int D3d9HostResetCount(void) { return Host().nResets; }

int D3d9HostPollKey(bool* closed) {
    HostState& host = Host();
    int key = 0;
    if (host.bHasDevice) {
        PumpMessages(host.device);
        if (!host.device.keys.empty()) {
            // One key per call, oldest first: after three presses the caller needs three calls to
            // see them all.
            key = host.device.keys.front();
            host.device.keys.pop_front();
        }
    }
    // Without a device this reports closed, so a loop that waits for the window to close also ends
    // after D3d9HostDestroy.
    if (closed) *closed = !host.bHasDevice || host.device.bClosed;
    return key;
}

void D3d9HostSetWindowTitle(const char* title) {
    if (Host().bHasDevice) SetWindowTitle(Host().device, title);
}

const char* D3d9HostFileErrors(void) { return Host().strFileErrors.c_str(); }

void D3d9HostClearFileErrors(void) { Host().strFileErrors.clear(); }

}  // extern "C"
