// Facts about the node tree that keep every walk over it bounded.
#pragma once

#include "model/node.h"

namespace mova {

// The most levels, root included, that the tree may have. Every walk over
// the tree recurses once per level, and a game's main thread may have as
// little as 1 MiB of stack. Document nesting alone stays far below this
// (libxml2 refuses elements nested deeper than 256, and each level of the
// tree takes two); linking refuses any move that would go deeper.
inline constexpr int kMaxTreeDepth = 256;

// Levels from the root down to `node`, both counted (the root is 1),
// following pParent.
int NodeDepth(const Node* node);

// Levels of the subtree under `node`, itself counted (a leaf is 1), along
// vecChildren (skipping the null places that linking leaves for a moment);
// stops counting once it passes `limit`.
int SubtreeHeight(const Node* node, int limit = kMaxTreeDepth + 1);

// True when `ancestor` is `node` or lies on its pParent chain.
bool IsSelfOrAncestor(const Node* ancestor, const Node* node);

// Frees the records of a tree that holds no host objects yet (a load that
// stopped half-way), children before parents.
void DeleteNodeTree(Node* root);

}  // namespace mova
