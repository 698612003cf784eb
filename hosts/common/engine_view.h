// What every reference host keeps of the engine's view: the logic viewport
// and the camera as the library sets them, each with the one saved copy
// that the library's render sequence takes before it draws and restores
// after. How a host draws with them (its projection, its device) is its own.
#pragma once

namespace mova::refhost {

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Camera {
    int nType = 0;
    float fFov = 0.0f;              // degrees, vertical
    float vEye[3] = {0, 0, 0};      // composition x, y, z
    float vTarget[3] = {0, 0, 0};
    float fNear = 1.0f;
    float fFar = 80000.0f;
};

struct EngineView {
    Viewport viewport;
    Viewport savedViewport;
    bool bViewportSaved = false;
    Camera camera;
    Camera savedCamera;
    bool bCameraSaved = false;
};

// The output has a new size: the logic viewport is all of it, unsaved.
void ResetViewport(EngineView& view, int width, int height);

// The entry points' work, in the order of host_interface.h.
void ChangeViewportResolution(EngineView& view, int x, int y, int width, int height);
void SaveLogicViewport(EngineView& view);
// The saved viewport (the current one before any save); false without
// somewhere to put it.
bool GetLogicViewport(const EngineView& view, int* x, int* y, int* width, int* height);
void SaveCamera(EngineView& view);
void RestoreCamera(EngineView& view);
void SetCameraType(EngineView& view, int type);
void SetCameraFov(EngineView& view, float degrees);
// Mode 1 is the eye, 2 the point looked at; other modes change nothing.
void SetCameraPoint(EngineView& view, float x, float y, float z, int mode);
void SetNearFarPlanes(EngineView& view, float nearPlane, float farPlane);

}  // namespace mova::refhost
