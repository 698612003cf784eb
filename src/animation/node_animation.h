// Per-node set-up after a load: the drawing list, the expressions, the
// sample order and the active time window.
#pragma once

#include "model/node.h"

namespace mova {

// Runs once per node and load, before linking moves any node.
void InitNodeAnimation(Node& node);

}  // namespace mova
