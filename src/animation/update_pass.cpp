#include "animation/update_pass.h"

#include "animation/node_transform.h"
#include "animation/track_evaluation.h"
#include "model/node_tracks.h"
#include "platform/compiler.h"

namespace mova {
namespace {

// Instead of marking the subtree of every node with animation and visiting it
// afterwards, the walk carries "below animation" down to the children: the
// same nodes are recomputed, each once, and no subtree is walked twice.
// Asks for the record of the node the walk visits after the current one, so
// that its cache lines arrive while the current node is computed.
void PrefetchNode(const Node* node) {
    const char* bytes = reinterpret_cast<const char*>(node);
    for (size_t offset = 0; offset < sizeof(Node); offset += 64) MOVA_PREFETCH(bytes + offset);
}

void Update(Node& node, float t, AnimationContext& context, bool belowAnimation) {
    // Two steps ahead along the children: the record of the child after the
    // next, and the samples of the next one, whose record already arrived.
    const std::vector<Node*>& children = node.vecChildren;
    const size_t count = children.size();
    if (count > 0) PrefetchNode(children[0]);
    if (count > 1) PrefetchNode(children[1]);
    // The first child is computed right after this node and has no sibling
    // before it to ask for its samples: ask now, so that they arrive while
    // this node is computed (the wait for the child's record, if any,
    // overlaps that too).
    if (count > 0) PrefetchNodeSamples(*children[0]);
    bool animated = belowAnimation || HasAnimation(node);
    if (animated || node.bTransformDirty) {
        ComputeNodeTransform(node, t, context);
        node.bTransformDirty = false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 < count) PrefetchNode(children[i + 2]);
        if (i + 1 < count) PrefetchNodeSamples(*children[i + 1]);
        Update(*children[i], t, context, animated);
    }
}

}  // namespace

void MarkSubtreeDirty(Node& node) {
    node.bTransformDirty = true;
    for (Node* child : node.vecChildren) MarkSubtreeDirty(*child);
}

void UpdateNodeTree(Node& node, float t, AnimationContext& context) {
    Update(node, t, context, false);
}

}  // namespace mova
