#include "animation/update_pass.h"

#include <cstddef>

#include "animation/frame_walk.h"
#include "animation/node_transform.h"
#include "model/node_tracks.h"

namespace mova {
namespace {

// How far ahead the walk asks for a node's record and its samples: far
// enough that their wait overlaps the nodes computed in between.
constexpr size_t kNodesAhead = 8;
constexpr size_t kSamplesAhead = 6;

void AddToWalk(FrameWalk& walk, Node& node, int32_t parent) {
    const bool aboveAnimated = parent >= 0 && walk.vecEntries[static_cast<size_t>(parent)].bAnimated;
    const int32_t place = static_cast<int32_t>(walk.vecEntries.size());
    walk.vecEntries.push_back({&node, parent, aboveAnimated || HasAnimation(node)});
    walk.vecTracks.push_back(WalkLayerTracksOf(node));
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
    // below animation: the same nodes are recomputed, each once.
    WalkEntry* entries = walk.vecEntries.data();
    LayerTracks* tracks = walk.vecTracks.data();
    const size_t count = walk.vecEntries.size();
    for (size_t i = 0; i < count && i < kNodesAhead; ++i) PrefetchNodeHead(entries[i].pNode);
    for (size_t i = 0; i < count && i < kSamplesAhead; ++i) PrefetchLayerSamples(tracks[i]);
    for (size_t i = 0; i < count; ++i) {
        if (i + kNodesAhead < count) PrefetchNodeHead(entries[i + kNodesAhead].pNode);
        if (i + kSamplesAhead < count) PrefetchLayerSamples(tracks[i + kSamplesAhead]);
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
