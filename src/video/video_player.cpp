#include "video/video_player.h"

#include <cstring>

#include "platform/platform.h"

namespace mova {
namespace {

bool HasText(const char* text) { return text && *text; }

}  // namespace

bool HasInstance(const VideoPlayer& player) { return player.module.pInstance != nullptr; }

bool IsUsable(const VideoPlayer& player) {
    const VideoModuleApi& m = player.module;
    return m.Instance && m.InstanceDestroy && m.pInstance && player.bReady;
}

bool InstanceHasOpenVideo(VideoPlayer& player) {
    return HasInstance(player) && player.module.pInstance->HasOpenVideo() != 0;
}

bool IsOpenFor(const VideoPlayer& player, const char* path, int32_t ownerId) {
    return IsUsable(player) && HasText(path) && player.strFile == path && player.nOwnerId == ownerId;
}

bool IsOpen(const VideoPlayer& player) { return IsUsable(player) && !player.strFile.empty(); }

bool Open(VideoPlayer& player, const char* path, int32_t ownerId, const VideoFolders& folders) {
    if (!IsUsable(player) || !HasText(path)) return false;
    if (IsOpenFor(player, path, ownerId)) return true;
    if (player.module.pInstance->Open(ResolveVideoPath(path, folders).c_str(), 0) == 0) return false;
    // The player knows the video by the name it was asked for, not by where
    // the file was found, so that the layer asking again matches.
    player.strFile = path;
    player.nOwnerId = ownerId;
    player.bPaused = false;
    return true;
}

bool Close(VideoPlayer& player) {
    if (!IsUsable(player) || player.strFile.empty()) return false;
    player.bPaused = false;
    player.strFile.clear();
    player.nOwnerId = -1;
    player.module.pInstance->Close();
    // Commands queued for the closed video must not reach the next one.
    player.queCommands.clear();
    platform::DebuggerOutput("video close\n");
    return true;
}

}  // namespace mova
