// The process's millisecond clock, which the library and the video module
// read in place of the system tick (the process exports timeGetTime). Offline
// renders drive it, so that frame k shows the same picture on every run; the
// window runs it on the real clock.
#pragma once

#include <cstdint>

namespace mova::preview {

void DriveClock(uint32_t milliseconds);
void UseRealClock();
uint32_t ClockNow();
// Whether the library reads this clock: false where the library takes the
// system's tick whatever the process exports (the Windows DLL).
bool ClockReachesLibrary();

}  // namespace mova::preview
