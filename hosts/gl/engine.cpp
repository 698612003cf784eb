// The engine's viewport, camera, object creation and clear entry points.
#include "gl_host.h"

#include "host_objects.h"
#include "host_path.h"
#include "host_state.h"
#include "image_file.h"

using namespace mova::glhost;

namespace {

// Reads the image at a path the library gave, noting why when it cannot.
bool LoadImage(const char* path, Image& image) {
    if (!path || !*path) {
        NoteFileError("(no path)", "the library asked for an image without a name");
        return false;
    }
    std::string file = HostPath(path);
    std::string error;
    if (!ReadImageFile(file, image, error)) {
        NoteFileError(file, error);
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

// The logic viewport is the rectangle of logic pixels that the output shows:
// bitmaps are placed in it and cameras take their aspect from it.
void GlEngineChangeViewportResolution(int x, int y, int width, int height, int) {
    Host().viewport = Viewport{x, y, width, height};
}

void GlEngineSaveLogicViewport(void) {
    HostState& host = Host();
    host.savedViewport = host.viewport;
    host.bViewportSaved = true;
}

bool GlEngineGetLogicViewport(int* x, int* y, int* width, int* height) {
    HostState& host = Host();
    if (!x || !y || !width || !height) return false;
    const Viewport& v = host.bViewportSaved ? host.savedViewport : host.viewport;
    *x = v.x;
    *y = v.y;
    *width = v.width;
    *height = v.height;
    return true;
}

void GlEngineGameCameraSaveCurrent(void) {
    HostState& host = Host();
    host.savedCamera = host.camera;
    host.bCameraSaved = true;
}

void GlEngineGameCameraRestoreLastSave(void) {
    HostState& host = Host();
    if (host.bCameraSaved) host.camera = host.savedCamera;
}

void GlEngineGameCameraSetType(int type) { Host().camera.nType = type; }

void GlEngineGameCameraSetFov(float degrees) { Host().camera.fFov = degrees; }

// Composition x, y, z; mode 1 is the eye, 2 the point looked at.
void GlEngineGameCameraSet(float x, float y, float z, int mode) {
    Camera& c = Host().camera;
    float* target = mode == 1 ? c.vEye : mode == 2 ? c.vTarget : nullptr;
    if (!target) return;
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void GlEngineGameCameraSetNearFarPlane(float nearPlane, float farPlane) {
    Camera& c = Host().camera;
    c.fNear = nearPlane;
    c.fFar = farPlane;
}

// The library asks for (null, 0, 1, 5, 6): a textured triangle list.
VyrProcedure3D* GlEngineSimple3DProcedureObjCreate(void*, int, int, int, int) { return NewQuad(); }

VyrTexture* GlEngineTexture3DCreate(const char* path) {
    Image image;
    if (!HasContext() || !LoadImage(path, image)) return nullptr;
    GlTexture* texture = NewTexture(image);
    if (!texture) NoteFileError(HostPath(path), "too large for a texture");
    return texture;
}

VyrBitmap* GlEngineMyBitmapCreate(const char* path) {
    Image image;
    if (!HasContext() || !LoadImage(path, image)) return nullptr;
    GlBitmap* bitmap = NewBitmap(image);
    if (!bitmap) NoteFileError(HostPath(path), "too large for a texture");
    return bitmap;
}

VyrBitmap* GlEngineMyBitmapCreateEmpty(int width, int height) { return NewEmptyBitmap(width, height); }

// The library passes (1, 0, 0, 1); whatever they mean to the game's engine,
// here they clear the output to the background.
void GlEngineClearBuffer(int, int, int, int) {
    if (HasContext()) ClearOutput(Host().renderer, Host().background);
}

}  // extern "C"
