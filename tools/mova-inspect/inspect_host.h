// The host the inspector plays the composition on: packed files are plain
// files, and the drawing objects do nothing. An image layer's bitmap or
// texture is refused when its file does not exist, as a game's would be, so
// that the library's own resource pass tells which layers hold playback.
#pragma once

#include "host/host_api.h"

namespace mova::inspect {

HostApi InspectHostApi();

}  // namespace mova::inspect
