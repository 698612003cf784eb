#include "animation/update_pass.h"

#include <cstddef>

#include "animation/frame_walk.h"
#include "animation/node_transform.h"
#include "model/node_tracks.h"
#include "platform/compiler.h"

namespace mova {
namespace {

// The part of a node's record that a frame's walk reads and writes (links,
// flags, static values, matrices); the tracks are read from the walk.
void PrefetchNodeHead(const Node* node) {
    const char* bytes = reinterpret_cast<const char*>(node);
    const char* tracks = reinterpret_cast<const char*>(&node->trackPos);
    for (const char* line = bytes; line < tracks; line += 64) MOVA_PREFETCH(line);
}

void AddToWalk(FrameWalk& walk, Node& node, int32_t parent) {
    const bool aboveAnimated = parent >= 0 && walk.vecEntries[static_cast<size_t>(parent)].bAnimated;
    const int32_t place = static_cast<int32_t>(walk.vecEntries.size());
    walk.vecEntries.push_back({&node, parent, aboveAnimated || HasAnimation(node)});
    walk.vecTracks.push_back(LayerTracksOf(node));
    for (Node* child : node.vecChildren) AddToWalk(walk, *child, place);
}

}  // namespace

void BuildFrameWalk(FrameWalk& walk, Node& root) {
    ClearFrameWalk(walk);
    AddToWalk(walk, root, -1);
    walk.pRoot = &root;
}

void ClearFrameWalk(FrameWalk& walk) {
    walk = FrameWalk{};
}

void UpdateFrameWalk(FrameWalk& walk, float t, AnimationContext& context) {
    // Instead of marking the subtree of every node with animation and
    // visiting it afterwards, the walk knows from its build which nodes lie
    // below animation: the same nodes are recomputed, each once. The record
    // of the node two places on, and the samples of the next one, are asked
    // for while this one is computed.
    WalkEntry* entries = walk.vecEntries.data();
    LayerTracks* tracks = walk.vecTracks.data();
    const size_t count = walk.vecEntries.size();
    if (count > 0) PrefetchNodeHead(entries[0].pNode);
    if (count > 1) PrefetchNodeHead(entries[1].pNode);
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 < count) PrefetchNodeHead(entries[i + 2].pNode);
        if (i + 1 < count) PrefetchLayerSamples(tracks[i + 1]);
        Node& node = *entries[i].pNode;
        if (entries[i].bAnimated || node.bTransformDirty) {
            ComputeNodeTransform(node, tracks[i], t, context);
            node.bTransformDirty = false;
        }
    }
}

void MarkSubtreeDirty(Node& node) {
    node.bTransformDirty = true;
    for (Node* child : node.vecChildren) MarkSubtreeDirty(*child);
}

void UpdateNodeTree(Node& node, float t, AnimationContext& context) {
    // A tree walked without a walk of its own (built by hand, never linked):
    // its walk is made for the pass, and the cursors go back to its tracks.
    FrameWalk walk;
    BuildFrameWalk(walk, node);
    UpdateFrameWalk(walk, t, context);
    for (size_t i = 0; i < walk.vecEntries.size(); ++i) StoreCursors(walk.vecTracks[i], *walk.vecEntries[i].pNode);
}

}  // namespace mova
