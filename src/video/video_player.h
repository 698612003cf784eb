// The process-wide wrapper of the video module's decoding instance.
//
// One instance, so one video at a time: the player remembers which video is
// open and for which node, turns play, pause and seek requests into commands
// spaced in time that the loop runs, and copies the open video's current
// frame into a layer's bitmap. Every operation that talks to the instance
// first checks that the player is usable and quietly does nothing (or answers
// false) otherwise. Touched only from the host's game-loop thread.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include <mova/host_interface.h>

#include "host/video_api.h"
#include "video/video_path.h"

namespace mova {

inline constexpr int32_t kVideoCommandPlay = 0;
inline constexpr int32_t kVideoCommandPause = 1;
inline constexpr int32_t kVideoCommandSeek = 2;

// Commands queued one after another run at least this far apart, so that the
// instance has carried out one before it is given the next.
inline constexpr uint32_t kVideoCommandSpacingMs = 201;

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

// Created and bound on first use (the module is loaded at most once, and a
// failed load is never retried); lives until the process ends.
VideoPlayer& GetVideoPlayer();

// True when the module's instance exists (whether or not it is usable).
bool HasInstance(const VideoPlayer& player);

// Both entry points and the instance are there and the loaded composition
// has readied the player.
bool IsUsable(const VideoPlayer& player);

// The instance's readiness query: true while it holds an open video. False
// without an instance.
bool InstanceHasOpenVideo(VideoPlayer& player);

// Opens `path` (a layer's resource path; looked up in the video folders)
// for the node `ownerId`. Nothing is done when it is already open for that
// node; a video open before is left to the instance.
bool Open(VideoPlayer& player, const char* path, int32_t ownerId, const VideoFolders& folders);
bool IsOpenFor(const VideoPlayer& player, const char* path, int32_t ownerId);
bool IsOpen(const VideoPlayer& player);

// Closes the open video and drops every queued command; false when nothing
// was open.
bool Close(VideoPlayer& player);

// Immediate requests go to the instance at once; the others are queued.
void Play(VideoPlayer& player, bool immediate);
void Pause(VideoPlayer& player, bool immediate);
void Seek(VideoPlayer& player, float seconds);

// Runs the queued commands that are due, in queue order.
void PumpCommands(VideoPlayer& player);

// Copies the open video's current frame into `bitmap`; true when copied.
bool UploadFrame(VideoPlayer& player, VyrBitmap* bitmap, int32_t ownerId, const char* path);

}  // namespace mova
