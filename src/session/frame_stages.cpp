#include "session/frame_stages.h"

namespace mova {

// Node resources, video, animation and drawing come with their subsystems;
// until then a loaded composition needs nothing and draws nothing.
bool PrepareResourcesStage(Session&) { return true; }
void ResetVideoStage(Session&) {}
void PumpVideoStage(Session&) {}
void UpdateStage(Session&, float) {}
void DrawStage(Session&) {}

void ApplyCameraStage(Session& s) {
    const HostApi& h = s.host;
    h.GameCameraSetType(0);
    h.GameCameraSetNearFarPlane(1.0f, 80000.0f);
    h.GameCameraSetFov(0.0f);
    h.GameCameraSet(0.0f, 0.0f, 0.0f, 1);
    h.GameCameraSet(0.0f, 0.0f, 0.0f, 2);
}

}  // namespace mova
