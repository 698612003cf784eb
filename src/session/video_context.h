// What the video layers need of the session, gathered for the resource pass.
#pragma once

#include "session/session.h"
#include "video/video_player.h"
#include "video/video_sync.h"

namespace mova {

// The process-wide player for a composition with video layers, null for one
// without, so that such a composition never loads the video module (one with
// them has loaded it when it was linked).
inline VideoPlayer* VideoPlayerOf(const Session& s) {
    return s.bVideoPresent ? &GetVideoPlayer() : nullptr;
}

// Valid while `s` keeps its folders; the composition time is the previous
// update's, as the resource pass runs before the clock step.
inline VideoSyncContext VideoSyncContextOf(const Session& s) {
    VideoSyncContext context;
    context.fCompositionTime = s.fCompositionTime;
    context.fDuration = s.pRoot ? s.pRoot->fTime[1] : 0.0f;
    context.folders.strVideoFolder1 = s.strVideoFolder1;
    context.folders.strVideoFolder2 = s.strVideoFolder2;
    context.pPlayer = VideoPlayerOf(s);
    return context;
}

}  // namespace mova
