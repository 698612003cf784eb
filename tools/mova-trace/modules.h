// The recording host's engine modules and the library, loaded the way a game
// process has them: the engine first, then the library.
#pragma once

#include <string>

#include "mova_exports.h"

namespace mova::trace {

using tools::MovaExports;

// Loads the engine modules (and the video module, which the library looks
// for by name only when a document has video), then the library. False with
// the reason in `error`.
bool LoadHostAndLibrary(MovaExports& exports, std::string& error);

}  // namespace mova::trace
