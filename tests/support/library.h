// Loading modules and the built library the way a game process does.
#pragma once

#include <string>

#include <mova/mova_render.h>

namespace mova::test {

// Loads a module by path and keeps it loaded; aborts the test run on failure.
void* LoadModuleOrDie(const std::string& path);
void* SymbolOrNull(void* module, const char* name);

// The 13 exported names, resolved from the loaded library.
struct Exports {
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

Exports ResolveExports(void* library);

}  // namespace mova::test
