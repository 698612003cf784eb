// The library's 13 exports, as a program that loads the built library at run
// time resolves them: one table of names and types for the tools and tests.
#pragma once

#include <mova/mova_render.h>

namespace mova::tools {

struct MovaExports {
    decltype(&::MovaMainInit) MainInit = nullptr;
    decltype(&::MovaPlayFile) PlayFile = nullptr;
    decltype(&::MovaMainLoop) MainLoop = nullptr;
    decltype(&::MovaMainRender) MainRender = nullptr;
    decltype(&::MovaRestart) Restart = nullptr;
    decltype(&::MovaReload) Reload = nullptr;
    decltype(&::MovaUnLoad) UnLoad = nullptr;
    decltype(&::MovaDestory) Destory = nullptr;
    decltype(&::MovaGerVersion) GerVersion = nullptr;
    decltype(&::MovaIsPlayFinished) IsPlayFinished = nullptr;
    decltype(&::MovaSetPause) SetPause = nullptr;
    decltype(&::MovaSetCallBack) SetCallBack = nullptr;
    decltype(&::MovaOnResetDevice) OnResetDevice = nullptr;

    bool complete() const;
};

// The platform's symbol lookup in a loaded module (dlsym, GetProcAddress).
using SymbolLookup = void* (*)(void* module, const char* name);

// Resolves every export of `library` into `out`. Answers the first name the
// library lacks, or null when it has them all.
const char* ResolveMovaExports(void* library, SymbolLookup lookup, MovaExports& out);

}  // namespace mova::tools
