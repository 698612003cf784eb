// The per-frame pass that brings a tree to the composition time, recomputing
// only what can have changed.
#pragma once

#include "animation/animation_context.h"
#include "model/node.h"

namespace mova {

// Sets bTransformDirty on the node and everything below it along vecChildren.
void MarkSubtreeDirty(Node& node);

// Parents before children along vecChildren: every node below a node with
// animation, and every node still dirty, is recomputed once. Builds the
// tree's walk for the pass (see frame_walk.h for a tree walked every frame).
// MarkSubtreeDirty and the walk's build recurse as deep as the tree, which
// loading bounds.
void UpdateNodeTree(Node& node, float t, AnimationContext& context);

}  // namespace mova
