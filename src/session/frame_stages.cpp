#include "session/frame_stages.h"

#include "video/video_player.h"
#include "video/video_sync.h"

namespace mova {

// Node resources, animation and drawing come with their subsystems; until
// then a loaded composition needs nothing and draws nothing.
bool PrepareResourcesStage(Session&) { return true; }

// Only a composition with video layers reaches for the player, so a document
// without any never loads the video module.
void ResetVideoStage(Session& s) {
    if (s.pRoot && s.bVideoPresent) ResetVideo(GetVideoPlayer(), *s.pRoot);
}

void PumpVideoStage(Session&) { PumpCommands(GetVideoPlayer()); }

void UpdateStage(Session&, float) {}
void DrawStage(Session&) {}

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
