// The library writes its diagnostic log only while ./debug exists. The
// previewer makes that folder for the run when there is none (and removes it
// again at the end), so that it can show what the library said about a
// document it refused.
#pragma once

#include "log_capture.h"

namespace mova::preview {

class DebugCapture : public tools::LogCapture {
public:
    DebugCapture() { StartLogging(); }
};

}  // namespace mova::preview
