// Recognition of a track's expression text at load.
#pragma once

#include "model/track.h"

namespace mova {

// Sets the track's pExprState from its strExpression: a wiggle array, a
// looping call or a time product; null for an empty text and for any text
// that fits none of the three forms.
void ParseTrackExpression(Track& track);

}  // namespace mova
