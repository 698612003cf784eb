// The exported functions. Each runs the player on the process-wide Session;
// no exception leaves them.
#define MOVA_BUILDING_LIBRARY 1
#include <mova/mova_render.h>

#include "platform/compiler.h"
#include "log/log.h"
#include "model/arena_blocks.h"
#include "session/player.h"

namespace {

// The exports are not reentrant, but a game's code that the engine or the
// video module calls back (a draw, a create, a video open) can call one by
// accident: it would unload or reload the composition under the export that
// is running. Such a nested call is refused, with one line, and changes
// nothing.
bool gInsideExport = false;

class ExportScope {
public:
    explicit ExportScope(const char* name) : bNested_(gInsideExport) {
        if (bNested_) {
            mova::Log("%s refused: called from inside a host call of another Mova call", name);
        } else {
            gInsideExport = true;
        }
    }
    ~ExportScope() {
        if (!bNested_) gInsideExport = false;
    }
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;
    bool Nested() const { return bNested_; }

private:
    bool bNested_;
};

template <typename Result, typename Fn>
Result Guarded(const char* name, Result onFailure, Fn&& fn) noexcept {
    try {
        ExportScope scope(name);
        if (scope.Nested()) return onFailure;
        return fn();
    } catch (...) {
        return onFailure;
    }
}

template <typename Fn>
void Guarded(const char* name, Fn&& fn) noexcept {
    try {
        ExportScope scope(name);
        if (!scope.Nested()) fn();
    } catch (...) {
    }
}

mova::Session& S() { return mova::TheSession(); }

// The sample blocks kept for the next load go back to the system when the
// library is unloaded (its static objects are destroyed at exit and when a
// process unloads the DLL or shared object). A composition unloaded later
// still finds the store (it is never destroyed) and fills it again.
struct SpareBlocksRelease {
    ~SpareBlocksRelease() { mova::ReleaseSpareArenaBlocks(); }
} gSpareBlocksRelease;

}  // namespace

extern "C" {

MOVA_API bool MovaMainInit(const char* first, const char* second) {
    return Guarded("MovaMainInit", false, [&] { return mova::MovaMainInit(S(), first, second); });
}

MOVA_API void MovaPlayFile(const char* fileName) {
    Guarded("MovaPlayFile", [&] { mova::MovaPlayFile(S(), fileName); });
}

MOVA_API bool MovaMainLoop(void) {
    return Guarded("MovaMainLoop", false, [] { return mova::MovaMainLoop(S()); });
}

MOVA_API void MovaMainRender(void) {
    Guarded("MovaMainRender", [] { mova::MovaMainRender(S()); });
}

MOVA_API void MovaRestart(void) {
    Guarded("MovaRestart", [] { mova::MovaRestart(S()); });
}

MOVA_API void MovaReload(void) {
    Guarded("MovaReload", [] { mova::MovaReload(S()); });
}

MOVA_API void MovaUnLoad(void) {
    Guarded("MovaUnLoad", [] { mova::MovaUnLoad(S()); });
}

#if !defined(_WIN32)
// On Windows the definition file gives this function its second name.
MOVA_API void MovaDestory(void) MOVA_ALIAS_OF(MovaUnLoad);
#endif

MOVA_API const char* MovaGerVersion(void) { return mova::kVersionText; }

// Answered false when refused: a finish the caller cannot have seen.
MOVA_API bool MovaIsPlayFinished(void) {
    return Guarded("MovaIsPlayFinished", false, [] { return mova::MovaIsPlayFinished(S()); });
}

MOVA_API void MovaSetPause(bool pause, float time) {
    Guarded("MovaSetPause", [&] { mova::MovaSetPause(S(), pause, time); });
}

MOVA_API void MovaSetCallBack(void* callback) {
    Guarded("MovaSetCallBack", [&] { mova::MovaSetCallBack(S(), callback); });
}

MOVA_API void MovaOnResetDevice(void) {}

}  // extern "C"
