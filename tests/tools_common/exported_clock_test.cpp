#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "exported_clock.h"

namespace mova {
namespace {

// What the library's lookup finds: the process's own timeGetTime.
uint32_t ExportedNow() {
    using Fn = uint32_t (*)();
    void* symbol = dlsym(RTLD_DEFAULT, "timeGetTime");
    if (!symbol) return 0;
    Fn fn = nullptr;
    std::memcpy(&fn, &symbol, sizeof(fn));
    return fn();
}

TEST(ExportedClock, StandsWhereSetUntilToldToFollowTheRealClock) {
    EXPECT_EQ(tools::ClockNow(), 1000u);   // never 0 before the first setting
    EXPECT_EQ(ExportedNow(), 1000u);
    for (uint32_t ms : {0u, 40u, 0xFFFFFFFFu}) {
        tools::SetClock(ms);
        EXPECT_EQ(tools::ClockNow(), ms);
        EXPECT_EQ(ExportedNow(), ms);
    }
    tools::UseRealClock();
    const uint32_t first = tools::ClockNow();
    EXPECT_LE(ExportedNow() - first, 1000u);   // moving on, across a wrap too
    tools::SetClock(7);
    EXPECT_EQ(ExportedNow(), 7u);
}

}  // namespace
}  // namespace mova
