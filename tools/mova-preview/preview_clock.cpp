#include "preview_clock.h"

#if defined(_WIN32)
#include <windows.h>
#include <mmsystem.h>
#else
#include <time.h>
#endif

namespace mova::preview {
namespace {

bool g_driven = true;
// Never 0: the library takes a start tick of 0 for "not started".
uint32_t g_now = 1000;

#if defined(_WIN32)
// The window runs on the clock the DLL reads.
uint32_t RealMilliseconds() { return timeGetTime(); }
#else
uint32_t RealMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}
#endif

}  // namespace

void DriveClock(uint32_t milliseconds) {
    g_driven = true;
    g_now = milliseconds;
}

void UseRealClock() { g_driven = false; }

uint32_t ClockNow() { return g_driven ? g_now : RealMilliseconds(); }

#if defined(_WIN32)
// The DLL reads winmm's timeGetTime whatever the process exports: offline
// renders hold each frame's time through MovaSetPause instead.
bool ClockReachesLibrary() { return false; }
#else
bool ClockReachesLibrary() { return true; }
#endif

}  // namespace mova::preview

#if !defined(_WIN32)
extern "C" __attribute__((visibility("default"))) uint32_t timeGetTime(void) {
    return mova::preview::ClockNow();
}
#endif
