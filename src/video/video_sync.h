// Keeping each video layer's playback in step with the composition time.
#pragma once

#include <string>

#include "model/node.h"
#include "video/video_path.h"
#include "video/video_player.h"

namespace mova {

// What video sync reads of the session, passed down by the resource pass.
struct VideoSyncContext {
    float fCompositionTime = 0.0f;   // the previous update's time
    float fDuration = 0.0f;          // the root's fTime[1]
    VideoFolders folders;
    // Where the resource pass writes each video layer's path; kept by the
    // caller from frame to frame so that, once grown, it allocates no more.
    // Null: a buffer of the pass's own.
    std::string* pStrLayerPath = nullptr;
    // The player the layers' videos play in; null: nothing to keep in step.
    VideoPlayer* pPlayer = nullptr;
    // The composition's clock is held (it has not yet been brought to a
    // time): videos are opened and positioned, never played.
    bool bHeld = false;
};

// Opens a video layer's video shortly before the layer starts and holds it
// paused at its source position, plays it through the layer's time range and
// closes it after; at the end of the composition pauses the player. `name` is
// the layer's resource path. Does nothing for a node that is not a video
// layer.
void SyncVideo(VideoPlayer& player, Node& node, const std::string& name, const VideoSyncContext& context);

// Restart: closes the video of every video layer of the tree and puts each
// back to its start.
void ResetVideo(VideoPlayer& player, Node& root);

}  // namespace mova
