#include "animation/update_pass.h"

#include <utility>
#include <vector>

#include "animation/node_transform.h"

namespace mova {

bool IsAnimated(const Track& track) {
    return !track.vecSamples.empty() || track.pExprState != nullptr;
}

bool HasAnimation(const Node& node) {
    return IsAnimated(node.trackPos) || IsAnimated(node.trackScale) ||
           IsAnimated(node.trackRotate) || IsAnimated(node.trackRotateX) ||
           IsAnimated(node.trackRotateY) || IsAnimated(node.trackOrientation) ||
           IsAnimated(node.trackAlpha) || IsAnimated(node.trackAnchorPoint);
}

// Both walks keep their own stack: linking can chain layers far deeper than
// the document nests them, deeper than the call stack would allow.

void MarkSubtreeDirty(Node& node) {
    std::vector<Node*> pending{&node};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        n->bTransformDirty = true;
        pending.insert(pending.end(), n->vecChildren.begin(), n->vecChildren.end());
    }
}

void UpdateNodeTree(Node& node, float t, AnimationContext& context) {
    // Pre-order, children in list order. Instead of marking the subtree of
    // every node with animation and visiting it afterwards, the walk carries
    // "below animation" down to the children: the same nodes are recomputed,
    // each once, without walking a subtree twice.
    std::vector<std::pair<Node*, bool>> pending{{&node, false}};
    while (!pending.empty()) {
        auto [n, belowAnimation] = pending.back();
        pending.pop_back();
        bool animated = belowAnimation || HasAnimation(*n);
        if (animated || n->bTransformDirty) {
            ComputeNodeTransform(*n, t, context);
            n->bTransformDirty = false;
        }
        for (auto child = n->vecChildren.rbegin(); child != n->vecChildren.rend(); ++child) {
            pending.emplace_back(*child, animated);
        }
    }
}

}  // namespace mova
