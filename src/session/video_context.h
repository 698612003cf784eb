// What video sync needs of the session, gathered for the resource pass.
#pragma once

#include "session/session.h"
#include "video/video_sync.h"

namespace mova {

// Valid while `s` keeps its folders; the composition time is the previous
// update's, as the resource pass runs before the clock step.
inline VideoSyncContext VideoSyncContextOf(const Session& s) {
    VideoSyncContext context;
    context.fCompositionTime = s.fCompositionTime;
    context.fDuration = s.pRoot ? s.pRoot->fTime[1] : 0.0f;
    context.folders.strVideoFolder1 = s.strVideoFolder1;
    context.folders.strVideoFolder2 = s.strVideoFolder2;
    return context;
}

}  // namespace mova
