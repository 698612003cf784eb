// Every layer at one composition time, as the game would show it: the
// library's update pass brings the tree there (after a first frame at 0, as
// playback starts), and its drawing traversal tells which layers are drawn.
#pragma once

#include <string>
#include <vector>

#include "animation/camera_state.h"
#include "composition.h"
#include "model/types.h"

namespace mova::inspect {

struct LayerAt {
    int nIndex = 0;
    bool bDrawn = false;
    std::string strHow;  // how it is drawn, or why it is not
    // Property values after its tracks are evaluated (a camera: position and
    // point of interest only).
    Vec3 vPosition;
    Vec3 vRotation;  // degrees about x, y, z
    Vec3 vScale;
    Vec3 vAnchorPoint;
    Quaternion qOrientation;
    float fOwnOpacity = 0.0f;  // percent, before what it inherits
    float fOpacity = 0.0f;     // percent, effective
    Matrix4 matDraw;
};

struct AtReport {
    float fAsked = 0.0f;
    float fTime = 0.0f;              // clamped into the composition, as the clock is
    std::vector<LayerAt> vecLayers;  // document order; the composition first
    CameraState camera;
};

AtReport EvaluateAt(Inspection& inspection, float seconds);

}  // namespace mova::inspect
