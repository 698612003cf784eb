// The matrices of a flat layer: one turned about z alone (its angles about x
// and y +0, upright) under a parent whose world matrix is the identity, as
// most layers of a 2D composition are. Such a layer needs none of the
// quaternion work, and most elements of its matrices are known zeros.
#pragma once

#include "model/types.h"

namespace mova {

// The world and drawing matrices that the whole chain (the rotation's
// quaternion, the affine transformation, the product with the identity, the
// exchange of y and z) gives such a layer, to the bit, from its position,
// scale, anchor point and angle about z in degrees.
//
// Answers false and writes nothing when an element would not be finite: the
// product with the parent then multiplies infinities and NaNs by zeros, and
// only the whole chain gives what that makes.
bool FlatLayerMatrices(const Vec3& position, const Vec3& scale, const Vec3& anchor, float angleZ,
                       Matrix4& world, Matrix4& draw);

}  // namespace mova
