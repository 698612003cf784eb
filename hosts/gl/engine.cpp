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

// The logic viewport and the camera are kept as every reference host keeps
// them (hosts/common/engine_view.h); drawing reads them.
void GlEngineChangeViewportResolution(int x, int y, int width, int height, int) {
    ChangeViewportResolution(Host().view, x, y, width, height);
}

void GlEngineSaveLogicViewport(void) { SaveLogicViewport(Host().view); }

bool GlEngineGetLogicViewport(int* x, int* y, int* width, int* height) {
    return GetLogicViewport(Host().view, x, y, width, height);
}

void GlEngineGameCameraSaveCurrent(void) { SaveCamera(Host().view); }

void GlEngineGameCameraRestoreLastSave(void) { RestoreCamera(Host().view); }

void GlEngineGameCameraSetType(int type) { SetCameraType(Host().view, type); }

void GlEngineGameCameraSetFov(float degrees) { SetCameraFov(Host().view, degrees); }

// Composition x, y, z; mode 1 is the eye, 2 the point looked at.
void GlEngineGameCameraSet(float x, float y, float z, int mode) { SetCameraPoint(Host().view, x, y, z, mode); }

void GlEngineGameCameraSetNearFarPlane(float nearPlane, float farPlane) {
    SetNearFarPlanes(Host().view, nearPlane, farPlane);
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
