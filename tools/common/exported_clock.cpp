/*
 * Answers every clock reading from two atomics: a flag that says whether the time is held, and the
 * held value. Outside Windows the process itself defines timeGetTime, which goes through ClockNow
 * to clock_gettime.
 */
#include "exported_clock.h"

#include <atomic>

#if defined(_WIN32)
#include <windows.h>
#include <mmsystem.h>
#else
#include <time.h>
#endif

namespace mova::tools {
namespace {

std::atomic<bool> g_bSet{true};
std::atomic<uint32_t> g_nNow{1000};

#if defined(_WIN32)
uint32_t RealMilliseconds() { return timeGetTime(); }
#else
uint32_t RealMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // 5 s and 250000000 ns give 5250. The sum is made in 64 bits and only then cut to 32, so the
    // tick wraps to 0 after about 49.7 days.
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}
#endif

}  // namespace

void SetClock(uint32_t milliseconds) {
    // The value goes in before the flag, so a thread that sees the flag newly raised also reads
    // the new time.
    g_nNow = milliseconds;
    g_bSet = true;
}

void UseRealClock() { g_bSet = false; }

uint32_t ClockNow() { return g_bSet ? g_nNow.load() : RealMilliseconds(); }

#if !defined(_WIN32)
bool ClockReachesLibrary() { return true; }
bool RouteLibraryClock(void*) { return true; }
#endif

}  // namespace mova::tools

#if !defined(_WIN32)
extern "C" __attribute__((visibility("default"))) uint32_t timeGetTime(void) { return mova::tools::ClockNow(); }
#endif
