// One node brought up to date for a composition time: world and drawing
// matrices and effective opacity, or for a camera layer the camera state.
#pragma once

#include "animation/animation_context.h"
#include "animation/layer_tracks.h"
#include "animation/noise.h"
#include "model/node.h"

namespace mova {

// What a layer's tracks give at time `t`, before they are combined into its
// matrices: each animated track's value, the static value otherwise. A
// camera evaluates only its position and point of interest (the anchor
// point); the rest of it stays static.
struct LayerValues {
    Vec3 vPosition;
    Vec3 vRotation;   // degrees about x, y, z
    Vec3 vScale;
    Vec3 vAnchorPoint;
    Quaternion qOrientation;
    float fOpacity = 0.0f;   // percent, the layer's own, before what it inherits
};

LayerValues EvaluateLayerValues(const Node& node, float t, NoiseTable*& noise);

// Expects the parent's matWorld to be current for this frame; reads the
// opacity of the layer the node was read under as it stands.
void ComputeNodeTransform(Node& node, float t, AnimationContext& context);

// The same on `tracks`, the node's tracks as the frame's walk keeps them:
// their cursors move there, not in the node's tracks.
void ComputeNodeTransform(Node& node, LayerTracks& tracks, float t, AnimationContext& context);

// X · m · X with X the exchange of the y and z axes: the host's axis order.
Matrix4 ExchangeYZ(const Matrix4& m);

}  // namespace mova
