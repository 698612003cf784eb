#include "session/frame_stages.h"

#include "animation/update_pass.h"

namespace mova {

// Node resources, video and drawing come with their subsystems; until then a
// loaded composition needs nothing and draws nothing.
bool PrepareResourcesStage(Session&) { return true; }
void ResetVideoStage(Session&) {}
void PumpVideoStage(Session&) {}
void DrawStage(Session&) {}

void UpdateStage(Session& s, float t) {
    if (!s.pRoot) return;
    AnimationContext context{s.camera, s.pRoot->nHeight, s.pNoiseTable};
    UpdateNodeTree(*s.pRoot, t, context);
}

void ApplyCameraStage(Session& s) {
    const HostApi& h = s.host;
    const CameraState& c = s.camera;
    h.GameCameraSetType(c.nCameraType);
    h.GameCameraSetNearFarPlane(1.0f, 80000.0f);
    h.GameCameraSetFov(c.fCameraFov);
    h.GameCameraSet(c.vCameraEye.x, c.vCameraEye.z, c.vCameraEye.y, 1);
    h.GameCameraSet(c.vCameraTarget.x, c.vCameraTarget.z, c.vCameraTarget.y, 2);
}

}  // namespace mova
