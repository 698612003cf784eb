// One node brought up to date for a composition time: world and drawing
// matrices and effective opacity, or for a camera layer the camera state.
#pragma once

#include "animation/animation_context.h"
#include "model/node.h"

namespace mova {

// Expects the parent's matWorld to be current for this frame; reads the
// opacity of the layer the node was read under as it stands.
void ComputeNodeTransform(Node& node, float t, AnimationContext& context);

// X · m · X with X the exchange of the y and z axes: the host's axis order.
Matrix4 ExchangeYZ(const Matrix4& m);

}  // namespace mova
