#include "animation/node_animation.h"

#include <cmath>
#include <memory>

#include "animation/expression.h"
#include "animation/track_evaluation.h"
#include "model/node_tracks.h"

namespace mova {
namespace {

// The window in which the layer is active on the composition clock. A video
// layer's offset is a position in its video, not a shift of the layer.
void SetTimeWindow(Node& node) {
    float s = node.fTime[0] - node.fTime[2];
    if (std::fabs(s) <= 0.001f) s = node.fTime[0];
    if (node.bIsMp4) s = node.fTime[0];
    if (s < 0) s = 0;
    node.fStartTime = s;
    node.fEndTime = node.fTime[1] + s;
}

}  // namespace

void InitNodeAnimation(Node& node) {
    // Taken before linking moves any node, so it keeps the document's nesting.
    node.vecDrawList = node.vecChildren;
    for (const NodeTrack& t : kNodeTracks) {
        ParseTrackExpression(node.*(t.track));
        PrepareSampleSearch(node.*(t.track));
    }
    // Only the orientation is read as rotations, and only between samples.
    if (node.trackOrientation.vecSamples.size() >= 2) {
        node.trackOrientation.pOrientationPair = std::make_unique<OrientationPair>();
    }
    SetTimeWindow(node);
}

}  // namespace mova
