#include "animation/update_pass.h"

#include "animation/node_transform.h"

namespace mova {
namespace {

// Instead of marking the subtree of every node with animation and visiting it
// afterwards, the walk carries "below animation" down to the children: the
// same nodes are recomputed, each once, and no subtree is walked twice.
void Update(Node& node, float t, AnimationContext& context, bool belowAnimation) {
    bool animated = belowAnimation || HasAnimation(node);
    if (animated || node.bTransformDirty) {
        ComputeNodeTransform(node, t, context);
        node.bTransformDirty = false;
    }
    for (Node* child : node.vecChildren) Update(*child, t, context, animated);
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
