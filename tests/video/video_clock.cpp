// The process's millisecond clock, which the video module plays on.
#include <atomic>
#include <cstdint>

#include "video_test.h"

namespace {
std::atomic<uint32_t> gNow{0};
}

extern "C" __attribute__((visibility("default"))) uint32_t timeGetTime(void) { return gNow; }

namespace mova::test {
void SetVideoTestTime(uint32_t milliseconds) { gNow = milliseconds; }
}  // namespace mova::test
