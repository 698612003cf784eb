// The "category" of a "keyframes" or "keyframes_serial" element: which of a
// node's eight keyframe lists and tracks it animates.
#pragma once

#include <vector>

#include "model/node.h"

namespace mova {

// Which components of a sample a "keyframes_serial" element gives: all three,
// or only x, y or z (the others stay 0).
enum ComponentSelector : int { kAllComponents = 0, kComponentX = 1, kComponentY = 2, kComponentZ = 3 };

// Null for a category the document format does not know (or a null text).
std::vector<Keyframe>* KeyframeListOf(Node& node, const char* category);
Track* TrackOf(Node& node, const char* category, int& componentSelector);

}  // namespace mova
