/*
 * Works out flatness from the node's own flag and its linked parents' flags, then caches it in the
 * node.
 */
#include "render/flat_layer.h"

namespace mova {
namespace {

// nFlatState: 2 (not yet known), 1 flat, 0 in 3D.
constexpr int32_t kFlat = 1;
constexpr int32_t kNotFlat = 0;

}  // namespace

bool IsFlat(Node& node, const Node* root) {
    // A cached answer ignores later changes to bIs3D, pParent or `root` until nFlatState is set
    // back to 2.
    if (node.nFlatState == kFlat) return true;
    if (node.nFlatState == kNotFlat) return false;
    bool flat = !node.bIs3D;
    for (const Node* ancestor = node.pParent; flat && ancestor && ancestor != root;
         ancestor = ancestor->pParent) {
        if (ancestor->bIs3D) flat = false;
    }
    node.nFlatState = flat ? kFlat : kNotFlat;
    return flat;
}

}  // namespace mova
