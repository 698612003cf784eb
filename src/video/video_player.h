// The process-wide wrapper of the video module's decoding instance.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include <mova/host_interface.h>

#include "host/video_api.h"

namespace mova {

struct VideoCommand {
    int32_t nKind = 0;        // 0 play, 1 pause, 2 seek
    float fSeconds = 0.0f;    // seek only
    uint32_t nDueTick = 0;    // runs at or after this tick
};

struct VideoPlayer {
    std::string strFile;      // the unresolved name of the open video; empty when none
    int32_t nOwnerId = -1;
    bool bReady = false;
    bool bPaused = false;
    std::deque<VideoCommand> queCommands;
    VideoModuleApi module;
};

// Created and bound on first use; lives until the process ends.
VideoPlayer& GetVideoPlayer();

// True when the module's instance exists (whether or not it is usable).
bool HasInstance(const VideoPlayer& player);

// The instance's readiness query: true while it holds an open video.
bool InstanceHasOpenVideo(VideoPlayer& player);

bool Close(VideoPlayer& player);

// Copies the open video's current frame into `bitmap`; true when copied.
bool UploadFrame(VideoPlayer& player, VyrBitmap* bitmap, int32_t ownerId, const char* path);

}  // namespace mova
