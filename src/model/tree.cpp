/*
 * Climbs pParent links in loops and descends vecChildren by recursion, to measure depth and
 * height, test ancestry and free trees.
 */
#include "model/tree.h"

namespace mova {

int NodeDepth(const Node* node) {
    int depth = 0;
    for (; node; node = node->pParent) ++depth;
    return depth;
}

int SubtreeHeight(const Node* node, int limit) {
    // Each level passes on one less, so a chain of five nodes under limit 3 answers 3, meaning "3
    // or more".
    if (limit <= 1) return 1;
    int below = 0;
    for (const Node* child : node->vecChildren) {
        if (!child) continue;   // the gap a node being linked elsewhere left
        int height = SubtreeHeight(child, limit - 1);
        if (height > below) below = height;
        if (below + 1 >= limit) break;
    }
    return below + 1;
}

bool IsSelfOrAncestor(const Node* ancestor, const Node* node) {
    // A null `node` answers false, even for a null `ancestor`.
    for (; node; node = node->pParent) {
        if (node == ancestor) return true;
    }
    return false;
}

void DeleteNodeTree(Node* root) {
    if (!root) return;
    // Null places need no check here: the call returns at once.
    for (Node* child : root->vecChildren) DeleteNodeTree(child);
    delete root;
}

}  // namespace mova
