// The per-frame pass that brings a tree to the composition time, recomputing
// only what can have changed.
#pragma once

#include "animation/animation_context.h"
#include "model/node.h"

namespace mova {

// A track is animated when it has a sample or a recognised expression.
// Inline: asked up to sixteen times per node and frame.
inline bool IsAnimated(const Track& track) {
    return !track.vecSamples.empty() || track.pExprState != nullptr;
}

// Any of the node's eight tracks is animated.
inline bool HasAnimation(const Node& node) {
    return IsAnimated(node.trackPos) || IsAnimated(node.trackScale) ||
           IsAnimated(node.trackRotate) || IsAnimated(node.trackRotateX) ||
           IsAnimated(node.trackRotateY) || IsAnimated(node.trackOrientation) ||
           IsAnimated(node.trackAlpha) || IsAnimated(node.trackAnchorPoint);
}

// Sets bTransformDirty on the node and everything below it along vecChildren.
void MarkSubtreeDirty(Node& node);

// Parents before children along vecChildren: every node below a node with
// animation, and every node still dirty, is recomputed once. Allocates
// nothing; both walks recurse as deep as the tree, which loading bounds.
void UpdateNodeTree(Node& node, float t, AnimationContext& context);

}  // namespace mova
