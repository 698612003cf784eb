// The millisecond clock a program exports as timeGetTime: the library and the
// video module read it in place of the system tick when the process has one.
// The program sets it, so that a frame shows the same picture on every run,
// or lets it follow the real clock. It may be read from any thread.
#pragma once

#include <cstdint>

namespace mova::tools {

// Holds the clock at `milliseconds` until it is set again. Before the first
// call it stands at 1000: never 0, which the library takes for "not started".
void SetClock(uint32_t milliseconds);

// From now on the clock is the system's monotonic one, in milliseconds
// truncated to 32 bits.
void UseRealClock();

uint32_t ClockNow();

}  // namespace mova::tools
