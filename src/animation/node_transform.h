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
// opacity of the layer the node was read under as it stands. Writes the
// node's results through WritableFrameOf.
void ComputeNodeTransform(Node& node, float t, AnimationContext& context);

// A node as the frame's walk holds it: what the transform reads and writes
// apart from the node record, which it reads only for what a search that
// leaves its segment needs (and a camera for its zoom).
struct LayerSlot {
    LayerTracks& tracks;                 // the cursors move here, not in the node's tracks
    OrientationSegment& orientation;     // of the orientation track's cursor
    const LayerStatics& statics;
    const NodeFrame* pParent;            // the transform parent's results; null: none
    const NodeFrame* pOpacitySource;     // the layer it was read under; null: its own opacity
    NodeFrame& frame;                    // written
    bool bIsCamera;
};

// The layer whose opacity a node's is a share of: the one it was read
// under, not its transform parent; null for none.
Node* OpacitySource(const Node& node);

void ComputeNodeTransform(const Node& node, const LayerSlot& slot, float t, AnimationContext& context);

// X · m · X with X the exchange of the y and z axes: the host's axis order.
Matrix4 ExchangeYZ(const Matrix4& m);

}  // namespace mova
