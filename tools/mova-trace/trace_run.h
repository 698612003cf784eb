// One run of a composition on the recording host, printed frame by frame.
#pragma once

#include "modules.h"
#include "options.h"

namespace mova::trace {

// Plays the document as a game does and prints the trace to standard output.
// Answers the program's exit code: 0, or 1 when the document did not load.
int RunTrace(const TraceOptions& options, const MovaExports& mova);

}  // namespace mova::trace
