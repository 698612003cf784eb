// A game loop around the smallest host: its own clock, the engine modules
// linked in, examples/flat played for two seconds at 25 frames a second.
// Run from the source root.
#include <cstdint>
#include <cstdio>

#include <mova/mova_render.h>

#include "minimal_host.h"

namespace {
// Never 0: the library takes a start of 0 for "not started yet".
uint32_t now = 1000;
}  // namespace

// The library's clock on Linux, found in the program's exported symbols
// (ENABLE_EXPORTS, that is -rdynamic).
extern "C" __attribute__((visibility("default"))) uint32_t timeGetTime(void) { return now; }

int main() {
    if (!MovaMainInit(nullptr, nullptr)) {
        std::printf("MovaMainInit failed: the engine modules are not loaded\n");
        return 1;
    }
    MovaPlayFile("examples\\flat\\flat.xml");
    int frame = 0;
    for (; frame <= 60 && !(frame > 0 && MovaIsPlayFinished()); ++frame, now += 40) {
        const int before = Counts().draws;
        const bool playing = MovaMainLoop();
        MovaMainRender();
        if (frame % 25 == 0 || !playing) {
            std::printf("frame %d: %s, %d bitmaps drawn\n", frame, playing ? "playing" : "not playing",
                        Counts().draws - before);
        }
    }
    MovaDestory();
    std::printf("finished after frame %d; %d bitmaps left unreleased\n", frame - 1, Counts().live);
    return Counts().live == 0 ? 0 : 1;
}
