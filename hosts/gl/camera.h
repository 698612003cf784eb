// Matrices of the host: composition space is pixels, x right, y down, z away
// from the viewer, origin at the top left. Host space, in which quads and
// their matrices arrive, is composition space with y and z exchanged.
// Matrices are row-major for row vectors (translation in the fourth row,
// A * B applies A first), as the library hands them over.
#pragma once

#include "engine_view.h"

namespace mova::glhost {

struct Mat4 {
    double m[16];
};

using refhost::Camera;
using refhost::Viewport;

Mat4 Identity();
Mat4 Multiply(const Mat4& a, const Mat4& b);
Mat4 FromFloats(const float* m);   // null gives the identity
// The permutation that takes host space to composition space (and back).
Mat4 ExchangeYZ();

// Composition space to clip space through the camera, for a viewport of the
// given size. Type 1 looks from the eye at the target; any other type is the
// default camera of compositing tools, which shows the plane z = 0 at one
// pixel per unit.
Mat4 ViewProjection(const Camera& camera, const Viewport& viewport);

// Logic-viewport pixels (x right, y down) to clip space, for bitmaps.
Mat4 PixelProjection(const Viewport& viewport);

}  // namespace mova::glhost
