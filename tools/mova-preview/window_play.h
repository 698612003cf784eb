// Plays a composition in an SDL2 window on the real clock.
#pragma once

#include "composition_info.h"
#include "debug_capture.h"
#include "options.h"

namespace mova::preview {

// The process's exit status. A document the library refuses keeps the
// window open, so that it can be fixed and reloaded with F5.
int PlayInWindow(const Options& options, const CompositionInfo& info, DebugCapture& log);

}  // namespace mova::preview
