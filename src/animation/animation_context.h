// What the animation of a tree needs from outside the tree: the process-wide
// camera state it writes, the root's height for the camera's field of view,
// and the shared noise table (built on first use when it does not exist).
#pragma once

#include <cstdint>

#include "animation/camera_state.h"
#include "animation/noise.h"

namespace mova {

struct AnimationContext {
    CameraState& camera;
    int32_t nRootHeight;
    NoiseTable*& pNoiseTable;
};

}  // namespace mova
