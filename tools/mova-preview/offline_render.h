// Renders a composition headless on the driven clock: a frame sequence (or a
// still, or a video through the frame sink) and a contact sheet.
#pragma once

#include "composition_info.h"
#include "debug_capture.h"
#include "options.h"

namespace mova::preview {

// The process's exit status.
int RenderOffline(const Options& options, const CompositionInfo& info, DebugCapture& log);

}  // namespace mova::preview
