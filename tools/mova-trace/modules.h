// The recording host's engine modules and the library, loaded the way a game
// process has them: the engine first, then the library.
#pragma once

#include <string>

#include <mova/mova_render.h>

namespace mova::trace {

// The exports the tool drives.
struct MovaExports {
    decltype(&::MovaMainInit) MainInit = nullptr;
    decltype(&::MovaPlayFile) PlayFile = nullptr;
    decltype(&::MovaMainLoop) MainLoop = nullptr;
    decltype(&::MovaMainRender) MainRender = nullptr;
    decltype(&::MovaReload) Reload = nullptr;
    decltype(&::MovaDestory) Destory = nullptr;
    decltype(&::MovaIsPlayFinished) IsPlayFinished = nullptr;
};

// Loads the engine modules (and the video module, which the library looks
// for by name only when a document has video), then the library. False with
// the reason in `error`.
bool LoadHostAndLibrary(MovaExports& exports, std::string& error);

}  // namespace mova::trace
