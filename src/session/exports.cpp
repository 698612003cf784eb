// The exported functions. Each runs the player on the process-wide Session;
// no exception leaves them.
#define MOVA_BUILDING_LIBRARY 1
#include <mova/mova_render.h>

#include "platform/compiler.h"
#include "session/player.h"

namespace {

template <typename Result, typename Fn>
Result Guarded(Result onFailure, Fn&& fn) noexcept {
    try {
        return fn();
    } catch (...) {
        return onFailure;
    }
}

template <typename Fn>
void Guarded(Fn&& fn) noexcept {
    try {
        fn();
    } catch (...) {
    }
}

mova::Session& S() { return mova::TheSession(); }

}  // namespace

extern "C" {

MOVA_API bool MovaMainInit(const char* first, const char* second) {
    return Guarded(false, [&] { return mova::MovaMainInit(S(), first, second); });
}

MOVA_API void MovaPlayFile(const char* fileName) {
    Guarded([&] { mova::MovaPlayFile(S(), fileName); });
}

MOVA_API bool MovaMainLoop(void) {
    return Guarded(false, [] { return mova::MovaMainLoop(S()); });
}

MOVA_API void MovaMainRender(void) {
    Guarded([] { mova::MovaMainRender(S()); });
}

MOVA_API void MovaRestart(void) { mova::MovaRestart(S()); }

MOVA_API void MovaReload(void) { mova::MovaReload(S()); }

MOVA_API void MovaUnLoad(void) {
    Guarded([] { mova::MovaUnLoad(S()); });
}

#if !defined(_WIN32)
// On Windows the definition file gives this function its second name.
MOVA_API void MovaDestory(void) MOVA_ALIAS_OF(MovaUnLoad);
#endif

MOVA_API const char* MovaGerVersion(void) { return mova::kVersionText; }

MOVA_API bool MovaIsPlayFinished(void) { return mova::MovaIsPlayFinished(S()); }

MOVA_API void MovaSetPause(bool pause, float time) { mova::MovaSetPause(S(), pause, time); }

MOVA_API void MovaSetCallBack(void* callback) { mova::MovaSetCallBack(S(), callback); }

MOVA_API void MovaOnResetDevice(void) {}

}  // extern "C"
