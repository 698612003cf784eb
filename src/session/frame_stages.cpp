#include "session/frame_stages.h"

#include "animation/frame_walk.h"
#include "animation/update_pass.h"
#include "render/node_resources.h"
#include "render/render_frame.h"
#include "session/video_context.h"
#include "video/video_player.h"
#include "video/video_sync.h"

namespace mova {

bool PrepareResourcesStage(Session& s) {
    VideoSyncContext videoSync = VideoSyncContextOf(s);
    videoSync.pStrLayerPath = &s.strVideoLayerPath;
    videoSync.bHeld = !s.bUpdated;
    // A tree the session was handed without linking has no walks of its own.
    if (s.renderWalk.pRoot == s.pRoot) {
        return PrepareResources(s.host, s.renderWalk, s.pRoot, s.strResourceFolder, &videoSync);
    }
    return PrepareResources(s.host, *s.pRoot, s.pRoot, s.strResourceFolder, &videoSync);
}

// Only a composition with video layers reaches for the player, so a document
// without any never loads the video module.
void ResetVideoStage(Session& s) {
    if (s.pRoot && s.bVideoPresent) ResetVideo(GetVideoPlayer(), *s.pRoot);
}

void PumpVideoStage(Session&) { PumpCommands(GetVideoPlayer()); }

void UpdateStage(Session& s, float t) {
    if (!s.pRoot) return;
    AnimationContext context{s.camera, s.pRoot->nHeight, s.pNoiseTable};
    if (s.frameWalk.pRoot == s.pRoot) {
        UpdateFrameWalk(s.frameWalk, t, context);
    } else {
        UpdateNodeTree(*s.pRoot, t, context);
    }
}

void RenderStage(Session& s) {
    // Before the first update every layer would be drawn at the origin,
    // fully opaque: the frame is the host's camera and viewport alone.
    RenderFrame(s.host, s.pRoot, s.camera, s.matIdentity, s.strResourceFolder, s.fCompositionTime,
                s.drawList, s.drawRecordPool, VideoPlayerOf(s), s.bUpdated,
                s.renderWalk.pRoot == s.pRoot ? &s.renderWalk : nullptr);
}

}  // namespace mova
