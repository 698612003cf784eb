// The "category" of a "keyframes" or "keyframes_serial" element: which of a
// node's eight keyframe lists and tracks it animates.
#pragma once

#include <vector>

#include "model/node.h"
#include "model/node_tracks.h"

namespace mova {

// Null for a category the document format does not know (or a null text).
std::vector<Keyframe>* KeyframeListOf(Node& node, const char* category);
Track* TrackOf(Node& node, const char* category, int& componentSelector);

}  // namespace mova
