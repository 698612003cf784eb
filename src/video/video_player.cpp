#include "video/video_player.h"

namespace mova {

// The module binding and the instance calls arrive with video layers; until
// then the player is never usable and every operation is a quiet no-op.

VideoPlayer& GetVideoPlayer() {
    static VideoPlayer* player = new VideoPlayer;   // never destroyed: outlives every composition
    return *player;
}

bool HasInstance(const VideoPlayer& player) { return player.module.pInstance != nullptr; }

bool InstanceHasOpenVideo(VideoPlayer&) { return false; }

bool Close(VideoPlayer&) { return false; }

bool UploadFrame(VideoPlayer&, VyrBitmap*, int32_t, const char*) { return false; }

}  // namespace mova
