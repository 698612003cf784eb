// The order in which a frame brings a tree up to date, built once for a
// linked tree: its nodes in pre-order along vecChildren (parents before
// children), and beside them, in the same order, what every frame reads and
// writes of each node: the flags the pass checks, the tracks, the static
// values, and the results (NodeFrame). The node records stay the
// composition's; once the walk is built, each points at its results here.
#pragma once

#include <cstdint>
#include <vector>

#include "animation/animation_context.h"
#include "animation/layer_tracks.h"
#include "model/node.h"

namespace mova {

struct WalkEntry {
    Node* pNode = nullptr;
    // The results the node's transform starts from: its transform parent's
    // (null for a node without one) and those of the layer it was read
    // under, whose opacity it inherits (null: it inherits none).
    const NodeFrame* pParent = nullptr;
    const NodeFrame* pOpacitySource = nullptr;
    int32_t nParent = -1;          // place of the parent along vecChildren; -1 for the walk's first node
    bool bAnimated = false;        // the node or a node above it has animation: recomputed every frame
    bool bDirty = true;            // bTransformDirty as the walk keeps it
    bool bIsCamera = false;
};

struct FrameWalk {
    const Node* pRoot = nullptr;   // the tree it was built for; null: none
    std::vector<WalkEntry> vecEntries;
    // vecTracks[i], vecOrientations[i], vecStatics[i] and vecFrames[i]
    // belong to vecEntries[i].
    std::vector<LayerTracks> vecTracks;
    std::vector<OrientationSegment> vecOrientations;   // apart: read by layers turned in 3D alone
    std::vector<LayerStatics> vecStatics;
    std::vector<NodeFrame> vecFrames;
};

// Builds the walk of the tree under `root` as it stands (links made, tracks
// prepared) and points the nodes' records at their results in it. The tree
// must not change shape, samples or static values while the walk is used.
// Built again for the same tree, the results stay where they are, so that
// what reads them (the render walk) need not be built again.
void BuildFrameWalk(FrameWalk& walk, Node& root);

// Empties the walk and gives back its storage; each node's results go back
// into the node's own record.
void ClearFrameWalk(FrameWalk& walk);

// Empties the walk of a tree that has been destroyed, touching no node.
void DiscardFrameWalk(FrameWalk& walk);

// UpdateNodeTree over a walk: the same nodes recomputed in the same order.
// Allocates nothing.
void UpdateFrameWalk(FrameWalk& walk, float t, AnimationContext& context);

}  // namespace mova
