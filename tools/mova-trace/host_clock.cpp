/*
 * Holds a millisecond counter that the exported timeGetTime returns and that changes only through
 * SetHostClock.
 */
#include "host_clock.h"

namespace {

uint32_t g_nHostClock = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) uint32_t timeGetTime(void) { return g_nHostClock; }

namespace mova::trace {

void SetHostClock(uint32_t milliseconds) { g_nHostClock = milliseconds; }

bool RouteLibraryClock(void*) { return true; }

}  // namespace mova::trace
