// The host's millisecond clock, which the library reads through the
// timeGetTime this program exports: it moves only when the tool says so.
#pragma once

#include <cstdint>

namespace mova::trace {

void SetHostClock(uint32_t milliseconds);

// Makes the loaded library read this clock: on Linux it takes the process's
// exported timeGetTime by itself; the Windows DLL's winmm import is pointed
// here. False when that cannot be done.
bool RouteLibraryClock(void* library);

}  // namespace mova::trace
