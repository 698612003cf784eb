// The order in which the drawing traversal queues the layers: the children
// of a node from the last listed to the first, each before its parent, so
// that the first child listed is drawn last, on top. Runs of 3D layers are
// then sorted by camera distance when drawn; flat layers keep this order.
#pragma once

#include <vector>

#include "composition.h"

namespace mova::inspect {

// For each layer (document order) its place in drawing order, 1 for the
// first drawn (at the bottom); 0 for a layer that draws nothing of its own
// (the composition, groups, cameras and whatever a camera holds).
std::vector<int> DrawingOrder(const Inspection& inspection);

}  // namespace mova::inspect
