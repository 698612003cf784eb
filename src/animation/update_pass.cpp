#include "animation/update_pass.h"

#include <cstddef>
#include <unordered_map>

#include "animation/frame_walk.h"
#include "animation/node_transform.h"
#include "model/node_tracks.h"

namespace mova {
namespace {

// How far ahead the walk asks for a layer's samples: far enough that their
// wait overlaps the layers computed in between.
constexpr size_t kSamplesAhead = 16;

// Whether it asks at all. A 32-bit build has too few registers for it: the
// asking's spills there cost more than the waits it saves while a frame's
// rows stay in the cache from one frame to the next (its 3D frames of 100
// layers took an eighth longer with it), and the walk's own asking for each
// layer's next row (PrefetchNextRow) covers those. Beyond about a thousand
// layers a frame's state and rows no longer fit a core's second-level cache,
// and asking ahead pays in that build too (a fifth off its frames of 10,000
// layers).
constexpr size_t kAskAheadInEveryBuildFrom = 1000;
inline bool AsksForSamples(size_t entries) { return sizeof(void*) >= 8 || entries >= kAskAheadInEveryBuildFrom; }

void AddToWalk(FrameWalk& walk, Node& node, int32_t parent) {
    const bool aboveAnimated = parent >= 0 && walk.vecEntries[static_cast<size_t>(parent)].bAnimated;
    const int32_t place = static_cast<int32_t>(walk.vecEntries.size());
    WalkEntry entry;
    entry.pNode = &node;
    entry.nParent = parent;
    entry.bAnimated = aboveAnimated || HasAnimation(node);
    entry.bDirty = node.bTransformDirty;
    entry.bIsCamera = node.bIsCamera;
    walk.vecEntries.push_back(entry);
    walk.vecTracks.push_back(WalkLayerTracksOf(node));
    walk.vecOrientations.emplace_back();
    walk.vecStatics.push_back(LayerStaticsOf(node));
    for (Node* child : node.vecChildren) AddToWalk(walk, *child, place);
}

size_t CountTree(const Node& node) {
    size_t count = 1;
    for (const Node* child : node.vecChildren) count += CountTree(*child);
    return count;
}

// The walk's arrays for the tree under `root`, each allocated once.
void AddTreeToWalk(FrameWalk& walk, Node& root) {
    const size_t count = CountTree(root);
    walk.vecEntries.reserve(count);
    walk.vecTracks.reserve(count);
    walk.vecOrientations.reserve(count);
    walk.vecStatics.reserve(count);
    AddToWalk(walk, root, -1);
}

// Where the transform of each entry reads its parent's results and the
// opacity it inherits: in the walk for nodes of the walk, else in the node's
// record (the walk's first node's parent, a layer read under a node outside
// the tree).
void ResolveSources(FrameWalk& walk) {
    std::unordered_map<const Node*, size_t> places;
    for (const WalkEntry& entry : walk.vecEntries) {
        if (entry.pNode->nSettedParentId != -1) {
            for (size_t i = 0; i < walk.vecEntries.size(); ++i) places.emplace(walk.vecEntries[i].pNode, i);
            break;
        }
    }
    const auto resultsOf = [&](Node* node, int32_t place) -> const NodeFrame* {
        if (!node) return nullptr;
        if (place >= 0) return &walk.vecFrames[static_cast<size_t>(place)];
        auto found = places.find(node);
        return found != places.end() ? &walk.vecFrames[found->second] : &WritableFrameOf(*node);
    };
    for (WalkEntry& entry : walk.vecEntries) {
        const Node& node = *entry.pNode;
        entry.pParent = resultsOf(node.pParent, entry.nParent);
        Node* source = OpacitySource(node);
        entry.pOpacitySource = resultsOf(source, source == node.pParent ? entry.nParent : -1);
    }
}

// The walk of the tree under `root`, its results taken from the nodes as
// they stand.
void BuildDetached(FrameWalk& walk, Node& root) {
    AddTreeToWalk(walk, root);
    walk.vecFrames.reserve(walk.vecEntries.size());
    for (const WalkEntry& entry : walk.vecEntries) walk.vecFrames.push_back(FrameOf(*entry.pNode));
    ResolveSources(walk);
    walk.pRoot = &root;
}

}  // namespace

void BuildFrameWalk(FrameWalk& walk, Node& root) {
    FrameWalk built;
    AddTreeToWalk(built, root);
    if (walk.pRoot == &root && walk.vecFrames.size() == built.vecEntries.size()) {
        // The same tree again: its results, and the nodes' places, stay, and
        // what is still to be recomputed.
        built.vecFrames = std::move(walk.vecFrames);
        for (size_t i = 0; i < built.vecEntries.size(); ++i) built.vecEntries[i].bDirty = walk.vecEntries[i].bDirty;
    } else {
        ClearFrameWalk(walk);
        built.vecFrames.reserve(built.vecEntries.size());
        for (const WalkEntry& entry : built.vecEntries) built.vecFrames.push_back(FrameOf(*entry.pNode));
    }
    ResolveSources(built);
    built.pRoot = &root;
    for (size_t i = 0; i < built.vecEntries.size(); ++i) built.vecEntries[i].pNode->pFrame = &built.vecFrames[i];
    walk = std::move(built);
}

void ClearFrameWalk(FrameWalk& walk) {
    for (size_t i = 0; i < walk.vecEntries.size(); ++i) {
        Node& node = *walk.vecEntries[i].pNode;
        node.pFrame = nullptr;
        WritableFrameOf(node) = walk.vecFrames[i];
        node.bTransformDirty = walk.vecEntries[i].bDirty;
    }
    DiscardFrameWalk(walk);
}

void DiscardFrameWalk(FrameWalk& walk) { walk = FrameWalk{}; }

void UpdateFrameWalk(FrameWalk& walk, float t, AnimationContext& context) {
    // Instead of marking the subtree of every node with animation and
    // visiting it afterwards, the walk knows from its build which nodes lie
    // below animation: the same nodes are recomputed, each once.
    WalkEntry* entries = walk.vecEntries.data();
    LayerTracks* tracks = walk.vecTracks.data();
    OrientationSegment* orientations = walk.vecOrientations.data();
    const LayerStatics* statics = walk.vecStatics.data();
    NodeFrame* frames = walk.vecFrames.data();
    const size_t count = walk.vecEntries.size();
    const bool ask = AsksForSamples(count);
    for (size_t i = 0; ask && i < count && i < kSamplesAhead; ++i) {
        if (entries[i].bAnimated) PrefetchLayerSamples(tracks[i], t);
    }
    for (size_t i = 0; i < count; ++i) {
        if (ask && i + kSamplesAhead < count && entries[i + kSamplesAhead].bAnimated) {
            PrefetchLayerSamples(tracks[i + kSamplesAhead], t);
        }
        WalkEntry& entry = entries[i];
        if (entry.bAnimated || entry.bDirty) {
            const LayerSlot slot{tracks[i], orientations[i], statics[i], entry.pParent, entry.pOpacitySource, frames[i],
                                 entry.bIsCamera};
            ComputeNodeTransform(*entry.pNode, slot, t, context);
            entry.bDirty = false;
        }
    }
}

void MarkSubtreeDirty(Node& node) {
    node.bTransformDirty = true;
    for (Node* child : node.vecChildren) MarkSubtreeDirty(*child);
}

void UpdateNodeTree(Node& node, float t, AnimationContext& context) {
    // A tree walked without a walk of its own (built by hand, never linked,
    // or looked at by a tool): its walk is made for the pass, and the
    // results, flags and cursors go back to wherever the nodes keep them.
    FrameWalk walk;
    BuildDetached(walk, node);
    UpdateFrameWalk(walk, t, context);
    for (size_t i = 0; i < walk.vecEntries.size(); ++i) {
        Node& walked = *walk.vecEntries[i].pNode;
        WritableFrameOf(walked) = walk.vecFrames[i];
        walked.bTransformDirty = walk.vecEntries[i].bDirty;
        StoreCursors(walk.vecTracks[i], walked);
    }
}

}  // namespace mova
