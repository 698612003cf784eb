// The orders in which a frame's resource walk and drawing traversal visit a
// linked tree, built once at link time so that each frame loops over an
// array instead of recursing through the records.
#pragma once

#include <cstdint>
#include <vector>

#include "model/node.h"

namespace mova {

// A node of the drawing traversal and where its subtree ends: the place
// after the last node listed under it.
struct DrawStep {
    Node* pNode = nullptr;
    uint32_t nEnd = 0;
};

struct RenderWalk {
    const Node* pRoot = nullptr;            // the tree it was built for; null: none
    std::vector<Node*> vecResourceOrder;    // children before parents along vecChildren
    // Along the document's nesting (vecDrawList), each node before what is
    // listed under it, the last listed first.
    std::vector<DrawStep> vecDrawOrder;
    // The traversal's working stack (the nodes whose records wait for their
    // subtree's), as deep as the nesting, so that a frame allocates nothing.
    std::vector<uint32_t> vecPending;
};

// Builds both orders of the tree under `root` as it stands. The tree must
// not change shape while the walk is used.
void BuildRenderWalk(RenderWalk& walk, Node& root);

// Empties the walk and gives back its storage.
void ClearRenderWalk(RenderWalk& walk);

}  // namespace mova
