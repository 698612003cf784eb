// The process's own millisecond clock, which the library uses in place of the
// system tick: tests drive it through the recorder.
#include <cstdint>

#include "recorder.h"

#if defined(_WIN32)
#define CLOCK_EXPORT extern "C" __declspec(dllexport)
#else
#define CLOCK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

CLOCK_EXPORT uint32_t timeGetTime(void) { return RecTime(); }
