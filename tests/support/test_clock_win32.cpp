// The test build's tick on Windows: the library's clock is linked from here
// instead of winmm, so unit tests drive it through the recorder. The DLL
// itself always uses winmm.
#include "platform/platform.h"
#include "recorder.h"

namespace mova::platform {

uint32_t TickMilliseconds() { return RecTime(); }

}  // namespace mova::platform
