// A game that unloads from a global destructor, as games do: the process
// plays a composition, returns from main with it still loaded, and one of
// its own globals calls MovaDestory while the process exits, after the
// library's own globals may have been destroyed. The unload must then still
// release every host object, and nothing may touch freed memory (the
// sanitizer builds make that an error).
#include <cstdio>
#include <cstdlib>

#include "documents.h"
#include "library.h"
#include "recorder.h"
#include "work_dir.h"

namespace {

constexpr const char* kDocument = R"(<composition id="0"><width>64</width><height>64</height><time>0 2 0 0</time>
  <children>
    <layer id="1"><file_name>a.png</file_name><time>0 2 0 0</time></layer>
    <layer id="2"><file_name>b.png</file_name><is_3d>1</is_3d><width>8</width><height>8</height><time>0 2 0 0</time></layer>
  </children></composition>)";

// The game's global: made before the library's first call, so that the
// exit destroys it after whatever that call made.
struct GameGlobals {
    void (*unload)(void) = nullptr;
    ~GameGlobals() {
        if (!unload) return;
        unload();
        if (RecLive("*") != 0 || RecFaults() != 0) {
            std::fprintf(stderr, "unload at exit: %d host objects left, %d faults\n", RecLive("*"), RecFaults());
            std::_Exit(1);
        }
        // The exit status main gave says the unload never ran; this one that
        // it ran and left nothing behind.
        std::fflush(stdout);
        std::_Exit(0);
    }
};

GameGlobals& Game() {
    static GameGlobals game;
    return game;
}

}  // namespace

int main() {
    using namespace mova::test;
    WorkDir dir(MOVA_SCENARIO_NAME);
    for (const char* module : {MOVA_SCENARIO_MODULES}) LoadModuleOrDie(module);
    Exports mova = ResolveExports(LoadModuleOrDie(MOVA_LIBRARY_PATH));
    if (!mova.complete()) return 1;
    RecReset();
    Game();
    if (!mova.MainInit(nullptr, nullptr)) return 1;
    WriteFile("exit.xml", kDocument);
    mova.PlayFile("exit.xml");
    for (uint32_t ms = 1000; ms <= 1200; ms += 100) {
        RecSetTime(ms);
        mova.MainLoop();
        mova.MainRender();
    }
    if (RecLive("*") == 0) return 1;   // nothing was loaded: the exit would prove nothing
    std::puts("returning from main with the composition loaded");
    Game().unload = mova.Destory;
    return 3;
}
