/*
 * Keeps the viewport and camera that the library sets, for a host to draw from. Each has a single
 * save slot guarded by a flag, so a second save overwrites the first. The two slots are read
 * differently: a saved viewport is only reported, while a saved camera is copied back into use.
 */
#include "engine_view.h"

namespace mova::refhost {

void ResetViewport(EngineView& view, int width, int height) {
    view.viewport = Viewport{0, 0, width, height};
    view.bViewportSaved = false;
}

// The logic viewport is the rectangle of logic pixels that the output shows:
// bitmaps are placed in it and cameras take their aspect from it.
void ChangeViewportResolution(EngineView& view, int x, int y, int width, int height) {
    view.viewport = Viewport{x, y, width, height};
}

void SaveLogicViewport(EngineView& view) {
    view.savedViewport = view.viewport;
    view.bViewportSaved = true;
}

bool GetLogicViewport(const EngineView& view, int* x, int* y, int* width, int* height) {
    if (!x || !y || !width || !height) return false;
    // Reading does not end the save: after saving 640x360 and changing to 320x180, this still
    // answers 640x360, until another save or ResetViewport.
    const Viewport& v = view.bViewportSaved ? view.savedViewport : view.viewport;
    *x = v.x;
    *y = v.y;
    *width = v.width;
    *height = v.height;
    return true;
}

void SaveCamera(EngineView& view) {
    view.savedCamera = view.camera;
    view.bCameraSaved = true;
}

void RestoreCamera(EngineView& view) {
    // The flag stays set, so one save can be restored repeatedly.
    if (view.bCameraSaved) view.camera = view.savedCamera;
}

void SetCameraType(EngineView& view, int type) { view.camera.nType = type; }

void SetCameraFov(EngineView& view, float degrees) { view.camera.fFov = degrees; }

void SetCameraPoint(EngineView& view, float x, float y, float z, int mode) {
    Camera& c = view.camera;
    float* point = mode == 1 ? c.vEye : mode == 2 ? c.vTarget : nullptr;
    if (!point) return;
    point[0] = x;
    point[1] = y;
    point[2] = z;
}

void SetNearFarPlanes(EngineView& view, float nearPlane, float farPlane) {
    view.camera.fNear = nearPlane;
    view.camera.fFar = farPlane;
}

}  // namespace mova::refhost
