// Play, pause and seek requests, and the queue that spaces them in time.
#include <cstdint>

#include "log/log.h"
#include "model/numeric.h"
#include "platform/compiler.h"
#include "platform/platform.h"
#include "video/video_player.h"

namespace mova {
namespace {

// Right behind the last queued command, or at once into an empty queue.
MOVA_WRAPS_ON_PURPOSE uint32_t NextDueTick(const VideoPlayer& player) {
    if (player.queCommands.empty()) return platform::TickMilliseconds();
    return player.queCommands.back().nDueTick + kVideoCommandSpacingMs;
}

void Queue(VideoPlayer& player, int32_t kind, float seconds) {
    VideoCommand command;
    command.nKind = kind;
    command.fSeconds = seconds;
    command.nDueTick = NextDueTick(player);
    player.queCommands.push_back(command);
}

// The tick wraps every 49.7 days of system uptime; compared by difference, a
// command due just before the wrap still runs just after it.
MOVA_WRAPS_ON_PURPOSE bool IsDue(uint32_t dueTick, uint32_t now) {
    return static_cast<int32_t>(now - dueTick) >= 0;
}

int TickText() { return static_cast<int>(platform::TickMilliseconds()); }

void Run(VideoPlayer& player, const VideoCommand& command) {
    VyrVideoDecoder* instance = player.module.pInstance;
    switch (command.nKind) {
    case kVideoCommandPlay:
        Log("play:%d", TickText());
        if (IsUsable(player)) instance->Play(1);
        break;
    case kVideoCommandPause:
        Log("pause:%d", TickText());
        if (IsUsable(player)) instance->Pause();
        break;
    case kVideoCommandSeek:
        Log("seek:%d %f", TickText(), static_cast<double>(command.fSeconds));
        if (IsUsable(player)) {
            instance->SeekMilliseconds(TruncToInt32(static_cast<double>(command.fSeconds) * 1000.0));
        }
        break;
    default:
        break;
    }
}

}  // namespace

void Play(VideoPlayer& player, bool immediate) {
    player.bPaused = false;
    if (!IsUsable(player)) return;
    if (immediate) {
        player.module.pInstance->Play(1);
    } else {
        Queue(player, kVideoCommandPlay, 0.0f);
    }
}

void Pause(VideoPlayer& player, bool immediate) {
    // One pause until a play, seek or open re-arms it.
    if (player.bPaused) return;
    player.bPaused = true;
    if (!IsUsable(player)) return;
    if (immediate) {
        player.module.pInstance->Pause();
    } else {
        Queue(player, kVideoCommandPause, 0.0f);
    }
}

void Seek(VideoPlayer& player, float seconds) {
    // Always queued, so that it keeps its place behind the commands before it.
    if (!IsUsable(player)) return;
    player.bPaused = false;
    // A seek not yet run is overtaken by this one: it takes its place, so
    // that a layer asking on every frame while the queue is not pumped (the
    // composition held for its resources) queues one seek, not one a frame,
    // and what follows it comes due 201 ms later, not a frame's worth each.
    if (!player.queCommands.empty() && player.queCommands.back().nKind == kVideoCommandSeek) {
        player.queCommands.back().fSeconds = seconds;
        return;
    }
    Queue(player, kVideoCommandSeek, seconds);
}

void PumpCommands(VideoPlayer& player) {
    const uint32_t now = platform::TickMilliseconds();
    // Strictly in order: a command not yet due holds back all behind it.
    while (!player.queCommands.empty() && IsDue(player.queCommands.front().nDueTick, now)) {
        VideoCommand command = player.queCommands.front();
        player.queCommands.pop_front();
        Run(player, command);
    }
}

}  // namespace mova
