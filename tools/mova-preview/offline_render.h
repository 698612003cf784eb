// Renders a composition headless on the driven clock: a frame sequence (or a
// still, or a video through the frame sink) and a contact sheet.
#pragma once

#include "composition_info.h"
#include "debug_capture.h"
#include "golden_frames.h"
#include "options.h"

namespace mova::preview {

// The process's exit status. With `kept` (--check, its settings already in
// `options`) the run renders the frames kept there and compares.
int RenderOffline(const Options& options, const CompositionInfo& info, DebugCapture& log,
                  KeptCheck* kept = nullptr);

// For a document the previewer could not make sense of: lets the library try
// it, and shows its verdict and log lines (or `ownError` should it take it).
int ReportRefusal(const Options& options, const std::string& ownError, DebugCapture& log);

}  // namespace mova::preview
