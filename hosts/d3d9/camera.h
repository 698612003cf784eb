// Matrices of the host. Composition space is pixels, x right, y down, z away
// from the viewer, origin at the top left; host space, in which quads and
// their matrices arrive, is composition space with y and z exchanged. The
// library's matrices are row-major for row vectors, which is Direct3D's own
// convention, so they go into D3DXMATRIX as they are.
#pragma once

#include <d3dx9math.h>

#include "engine_view.h"

namespace mova::d3d9host {

using refhost::Camera;
using refhost::Viewport;

// Host space to composition space (the permutation is its own inverse).
D3DXMATRIX ExchangeYZ();

// Composition space to clip space through the camera, for a logic viewport
// of the given size. Type 1 looks from the eye at the target; any other type
// is the default camera of compositing tools, which shows the plane z = 0 at
// one pixel per unit.
D3DXMATRIX ViewProjection(const Camera& camera, const Viewport& viewport);

// Logic-viewport pixels (x right, y down) to clip space, for bitmaps.
D3DXMATRIX PixelProjection(const Viewport& viewport);

// Direct3D 9 puts pixel centres on integer screen coordinates, half a pixel
// off from where OpenGL (and the library's pixel grid) has them. Applied
// after a projection, this moves the picture by that half pixel on an output
// of the given size, so that a bitmap at (x, y) covers pixels x, y onwards.
D3DXMATRIX HalfPixelOffset(int outputWidth, int outputHeight);

}  // namespace mova::d3d9host
