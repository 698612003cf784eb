// The millisecond clock a tool gives the library (and the video module) in
// place of the system tick. The tool sets it, so that a frame shows the same
// picture on every run, or lets it follow the real clock. It may be read
// from any thread.
#pragma once

#include <cstdint>

namespace mova::tools {

// Holds the clock at `milliseconds` until it is set again. Before the first
// call it stands at 1000: never 0, which the library takes for "not started".
void SetClock(uint32_t milliseconds);

// From now on the clock is the system's: the monotonic clock in milliseconds
// truncated to 32 bits on Linux, winmm's tick on Windows.
void UseRealClock();

uint32_t ClockNow();

// Whether a library the program was linked with reads this clock: true on
// Linux, where it takes the timeGetTime the process exports; false on
// Windows, where the DLL takes winmm's whatever the process exports.
bool ClockReachesLibrary();

// Makes a library loaded at run time read this clock: nothing to do on
// Linux; on Windows the DLL's own import of winmm's timeGetTime is pointed
// here (the file on disk and the rest of the process are untouched). False
// when that cannot be done.
bool RouteLibraryClock(void* library);

}  // namespace mova::tools
