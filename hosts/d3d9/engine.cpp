// The engine's viewport, camera, object creation and clear entry points.
#include "d3d9_host.h"

#include "host_objects.h"
#include "host_state.h"
#include "texture_files.h"

using namespace mova::d3d9host;

namespace {

// The texture of the image at a path the library gave, noting why when
// there is none. A game looks the path up in its packed files and caches
// textures by name.
IDirect3DTexture9* LoadTexture(const char* path, int& width, int& height) {
    HostState& host = Host();
    if (!host.bHasDevice) return nullptr;
    if (!path || !*path) {
        NoteFileError("(no path)", "the library asked for an image without a name");
        return nullptr;
    }
    std::string error;
    IDirect3DTexture9* texture = LoadTextureFile(host.device.pDevice, path, width, height, error);
    if (!texture) NoteFileError(path, error);
    return texture;
}

}  // namespace

extern "C" {

// The logic viewport is the rectangle of logic pixels that the output shows.
// A game would set the device viewport here; this host always draws over the
// whole output and stretches the logic viewport over it.
void D3d9EngineChangeViewportResolution(int x, int y, int width, int height, int) {
    ChangeViewportResolution(Host().view, x, y, width, height);
}

void D3d9EngineSaveLogicViewport(void) { SaveLogicViewport(Host().view); }

bool D3d9EngineGetLogicViewport(int* x, int* y, int* width, int* height) {
    return GetLogicViewport(Host().view, x, y, width, height);
}

void D3d9EngineGameCameraSaveCurrent(void) { SaveCamera(Host().view); }

void D3d9EngineGameCameraRestoreLastSave(void) { RestoreCamera(Host().view); }

void D3d9EngineGameCameraSetType(int type) { SetCameraType(Host().view, type); }

void D3d9EngineGameCameraSetFov(float degrees) { SetCameraFov(Host().view, degrees); }

// Composition x, y, z; mode 1 is the eye, 2 the point looked at.
void D3d9EngineGameCameraSet(float x, float y, float z, int mode) { SetCameraPoint(Host().view, x, y, z, mode); }

void D3d9EngineGameCameraSetNearFarPlane(float nearPlane, float farPlane) {
    SetNearFarPlanes(Host().view, nearPlane, farPlane);
}

// The library asks for (null, 0, 1, 5, 6): a textured triangle list.
VyrProcedure3D* D3d9EngineSimple3DProcedureObjCreate(void*, int, int, int, int) { return NewQuad(); }

VyrTexture* D3d9EngineTexture3DCreate(const char* path) {
    int width = 0, height = 0;
    IDirect3DTexture9* texture = LoadTexture(path, width, height);
    return texture ? new D3d9Texture(texture, width, height, false) : nullptr;
}

VyrBitmap* D3d9EngineMyBitmapCreate(const char* path) {
    int width = 0, height = 0;
    IDirect3DTexture9* texture = LoadTexture(path, width, height);
    return texture ? new D3d9Bitmap(texture, width, height) : nullptr;
}

VyrBitmap* D3d9EngineMyBitmapCreateEmpty(int width, int height) {
    HostState& host = Host();
    if (!host.bHasDevice) return nullptr;
    IDirect3DTexture9* texture = CreateEmptyTexture(host.device.pDevice, width, height);
    return texture ? new D3d9Bitmap(texture, width, height) : nullptr;
}

// The library passes (1, 0, 0, 1); whatever they mean to the game's engine,
// here they clear the output to the background.
void D3d9EngineClearBuffer(int, int, int, int) {
    if (IDirect3DDevice9* device = DrawingDevice()) ClearOutput(device, Host().background);
}

}  // extern "C"
