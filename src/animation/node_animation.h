// Per-node set-up after a load: the drawing list, the expressions and the
// active time window.
#pragma once

#include "model/node.h"

namespace mova {

void InitNodeAnimation(Node& node);

}  // namespace mova
