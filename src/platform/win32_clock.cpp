// The frame clock's tick on Windows: winmm's timeGetTime. Kept in a file of
// its own so that a test build can put its own clock in its place.
#include "platform/platform.h"

#include <windows.h>
#include <mmsystem.h>

namespace mova::platform {

uint32_t TickMilliseconds() { return static_cast<uint32_t>(::timeGetTime()); }

}  // namespace mova::platform
