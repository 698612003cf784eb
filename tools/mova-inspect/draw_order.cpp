/*
 * Numbers the layers by one depth-first walk from the root over the draw lists, with a single
 * counter passed by reference through the recursion, so numbers run on from one subtree to the
 * next.
 */
#include "draw_order.h"

namespace mova::inspect {
namespace {

void Visit(const Inspection& inspection, const Node& node, int& next, std::vector<int>& order) {
    if (node.bIsCamera) return;
    for (auto child = node.vecDrawList.rbegin(); child != node.vecDrawList.rend(); ++child) {
        Visit(inspection, **child, next, order);
    }
    const int index = IndexOf(inspection, &node);
    LayerKind kind = KindOf(node);
    // Index 0 is the composition, which keeps 0; pre-increment gives the first layer reached 1, so
    // 0 stays free for layers without a picture.
    if (index > 0 && (kind == LayerKind::kImage || kind == LayerKind::kVideo)) order[static_cast<size_t>(index)] = ++next;
}

}  // namespace

std::vector<int> DrawingOrder(const Inspection& inspection) {
    std::vector<int> order(inspection.vecNodes.size(), 0);
    if (const Node* root = inspection.session.pRoot) {
        int next = 0;
        Visit(inspection, *root, next, order);
    }
    return order;
}

}  // namespace mova::inspect
