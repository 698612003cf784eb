// The order in which a frame brings a tree up to date, built once for a
// linked tree: its nodes in pre-order along vecChildren (parents before
// children), each with its parent's place, and beside them, in the same
// order, what every frame reads of each node's tracks. The node records stay
// the composition's; the walk holds what a frame reads and writes of them.
#pragma once

#include <cstdint>
#include <vector>

#include "animation/animation_context.h"
#include "animation/layer_tracks.h"
#include "model/node.h"

namespace mova {

struct WalkEntry {
    Node* pNode = nullptr;
    int32_t nParent = -1;          // place of the parent along vecChildren; -1 for the root
    bool bAnimated = false;        // the node or a node above it has animation: recomputed every frame
};

struct FrameWalk {
    const Node* pRoot = nullptr;   // the tree it was built for; null: none
    std::vector<WalkEntry> vecEntries;
    std::vector<LayerTracks> vecTracks;   // vecTracks[i] belongs to vecEntries[i]
};

// Builds the walk of the tree under `root` as it stands (links made, tracks
// prepared). The tree must not change shape or samples while the walk is used.
void BuildFrameWalk(FrameWalk& walk, Node& root);

// Empties the walk and gives back its storage.
void ClearFrameWalk(FrameWalk& walk);

// UpdateNodeTree over a walk: the same nodes recomputed in the same order.
// Allocates nothing.
void UpdateFrameWalk(FrameWalk& walk, float t, AnimationContext& context);

}  // namespace mova
