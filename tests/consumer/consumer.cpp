// A minimal game: links the installed library, loads an engine (the
// recording host's modules, given by path), plays a composition for a few
// frames and checks that the library drew through the engine.
//
//   mova_consumer RECORDER PICTOR FIGURO TESSERA DOCUMENT
//
// Exits 0 when every check holds; says which one failed otherwise.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <mova/host_interface.h>
#include <mova/mova_render.h>

namespace {

uint32_t g_nNow = 1000;

int Fail(const char* what) {
    std::fprintf(stderr, "mova_consumer: %s\n", what);
    return 1;
}

template <typename Fn>
bool Symbol(void* module, const char* name, Fn& out) {
    void* p = dlsym(module, name);
    std::memcpy(&out, &p, sizeof(out));
    return p != nullptr;
}

}  // namespace

// The game's millisecond clock: 40 ms a frame.
extern "C" __attribute__((visibility("default"))) uint32_t timeGetTime(void) { return g_nNow; }

int main(int argc, char** argv) {
    if (argc != 6) return Fail("usage: mova_consumer RECORDER PICTOR FIGURO TESSERA DOCUMENT");
    if (std::strcmp(MovaGerVersion(), "MovaRenderDll 1.02") != 0) return Fail("wrong version text");

    // The engine is loaded before the first MovaMainInit, as in a game.
    void* recorder = nullptr;
    for (int i = 1; i <= 4; ++i) {
        void* module = dlopen(argv[i], RTLD_NOW | RTLD_GLOBAL);
        if (!module) return Fail(dlerror());
        if (i == 1) recorder = module;
    }
    int (*callCount)(void) = nullptr;
    const char* (*call)(int) = nullptr;
    if (!Symbol(recorder, "RecCallCount", callCount) || !Symbol(recorder, "RecCall", call)) {
        return Fail("the recorder lacks RecCallCount or RecCall");
    }

    if (!MovaMainInit(nullptr, nullptr)) return Fail("MovaMainInit answered false");
    std::string document = argv[5];
    for (char& c : document) {
        if (c == '/') c = '\\';
    }
    MovaPlayFile(document.c_str());

    int draws = 0;
    for (int frame = 0; frame < 5; ++frame, g_nNow += 40) {
        if (!MovaMainLoop()) return Fail("MovaMainLoop answered false: nothing plays");
        int before = callCount();
        MovaMainRender();
        for (int i = before; i < callCount(); ++i) {
            if (std::strstr(call(i), ".Draw(")) ++draws;
        }
    }
    if (draws == 0) return Fail("five frames drew nothing");
    if (MovaIsPlayFinished()) return Fail("finished after five frames");
    MovaDestory();
    std::printf("mova_consumer: %s, %d draws in 5 frames\n", MovaGerVersion(), draws);
    return 0;
}
