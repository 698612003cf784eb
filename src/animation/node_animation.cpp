#include "animation/node_animation.h"

namespace mova {

void InitNodeAnimation(Node& node) {
    // Taken before linking moves any node, so it keeps the document's nesting.
    node.vecDrawList = node.vecChildren;
}

}  // namespace mova
