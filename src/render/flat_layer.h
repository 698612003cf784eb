// Whether a layer is drawn flat (a bitmap) or in 3D (a textured quad).
#pragma once

#include "model/node.h"

namespace mova {

// True when neither `node` nor any ancestor below `root` is a 3D layer. The
// ancestors are the linked parents, so a layer parented to a 3D layer is in
// 3D too. The answer is cached in the node.
bool IsFlat(Node& node, const Node* root);

}  // namespace mova
