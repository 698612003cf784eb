#include "video/video_sync.h"

#include <cmath>
#include <vector>

#include "log/log.h"

namespace mova {
namespace {

// Where a layer's video comes in. The video needs half a second to open and
// settle before the layer starts; a layer that starts its video past the
// beginning (the offset differs from the in time) pre-rolls from its in time
// minus the offset instead, and seeks there first.
struct VideoTiming {
    float fLower = 0.0f;         // start of the pre-roll
    bool bSeek = false;
    float fSeekPosition = 0.0f;  // seconds into the video
};

VideoTiming TimingOf(const Node& node) {
    VideoTiming timing;
    timing.fLower = static_cast<float>(static_cast<double>(node.fStartTime) - 0.5);
    if (std::fabs(node.fTime[0] - node.fTime[2]) > 0.001) {
        timing.bSeek = true;
        timing.fSeekPosition = node.fTime[2] < 0.0f ? 0.0f : node.fTime[2];
        timing.fLower = node.fTime[0] - node.fTime[2];
    }
    return timing;
}

void PreRoll(VideoPlayer& player, Node& node, const std::string& name, const VideoTiming& timing,
             const VideoFolders& folders) {
    // The one player may be busy with another layer's video; wait for it.
    if (IsOpen(player)) return;
    if (!Open(player, name.c_str(), node.nId, folders)) return;
    Pause(player, true);
    if (timing.bSeek) {
        Seek(player, timing.fSeekPosition);
        Log("seek1 %.3f", static_cast<double>(timing.fSeekPosition));
        node.bVideoSeekDone = true;
    }
}

void InRange(VideoPlayer& player, Node& node, const std::string& name, const VideoTiming& timing,
             const VideoSyncContext& context) {
    const VideoFolders& folders = context.folders;
    if (IsOpenFor(player, name.c_str(), node.nId)) {
        // A held composition does not move: neither does its video.
        if (context.bHeld) return;
        if (node.bVideoPlayIssued) {
            // Sent again on every call inside the range.
            Play(player, true);
        } else {
            Play(player, false);
            node.bVideoPlayIssued = true;
        }
        return;
    }
    // Not open (never pre-rolled, or taken by another layer): open now and
    // retry on every call until it holds.
    Open(player, name.c_str(), node.nId, folders);
    if (timing.bSeek && !node.bVideoSeekDone) {
        Seek(player, timing.fSeekPosition);
        Log("seek %.3f", static_cast<double>(timing.fSeekPosition));
    }
}

void ClearVideoFlags(Node& node) {
    node.bVideoSeekDone = false;
    node.bVideoPlayIssued = false;
}

}  // namespace

void SyncVideo(VideoPlayer& player, Node& node, const std::string& name, const VideoSyncContext& context) {
    if (!node.bIsMp4) return;
    const float t = context.fCompositionTime;
    if (std::fabs(context.fDuration - t) <= 0.001) {
        // At the end: one queued pause for the whole composition.
        Pause(player, false);
        return;
    }
    const VideoTiming timing = TimingOf(node);
    if (timing.fLower <= t && t < node.fStartTime) {
        PreRoll(player, node, name, timing, context.folders);
    } else if (node.fStartTime <= t && t <= node.fEndTime) {
        InRange(player, node, name, timing, context);
    } else if (t > node.fEndTime) {
        if (IsOpenFor(player, name.c_str(), node.nId)) {
            Close(player);
            ClearVideoFlags(node);
        }
    }
}

void ResetVideo(VideoPlayer& player, Node& root) {
    // Each node before its children, in vecChildren order; a worklist keeps
    // deep documents off the call stack.
    std::vector<Node*> pending{&root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (auto child = node->vecChildren.rbegin(); child != node->vecChildren.rend(); ++child) {
            if (*child) pending.push_back(*child);
        }
        if (node->bIsMp4) {
            Close(player);
            ClearVideoFlags(*node);
        }
    }
}

}  // namespace mova
