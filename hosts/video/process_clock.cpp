#include "process_clock.h"

#include <dlfcn.h>
#include <time.h>

#include <cstring>

namespace mova::ffvideo {
namespace {

using TickFn = uint32_t (*)();

// Looked up once, like the library does: the module must never define the
// symbol itself, or it would find its own.
TickFn ProcessTickFunction() {
    static const TickFn fn = [] {
        void* sym = dlsym(RTLD_DEFAULT, "timeGetTime");
        TickFn found = nullptr;
        static_assert(sizeof(found) == sizeof(sym));
        std::memcpy(&found, &sym, sizeof(found));
        return found;
    }();
    return fn;
}

}  // namespace

uint32_t ProcessMilliseconds() {
    if (TickFn fn = ProcessTickFunction()) return fn();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u +
                  static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

}  // namespace mova::ffvideo
