// The camera as the last evaluated camera layer left it. Process-wide and
// never cleared: a composition without a camera layer is shown through the
// last camera any composition had.
#pragma once

#include <cstdint>

#include "model/types.h"

namespace mova {

struct CameraState {
    uint8_t nCameraType = 0;   // 0 none evaluated yet, 1 a camera layer
    float fCameraFov = 0.0f;   // degrees
    Vec3 vCameraEye;           // composition x, z, y
    Vec3 vCameraTarget;        // composition x, z, y
};

}  // namespace mova
