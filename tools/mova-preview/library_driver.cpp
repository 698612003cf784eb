#include "library_driver.h"

#include <mova/mova_render.h>

#include "preview_host.h"

namespace mova::preview {

bool StartLibrary(const std::string& composition, const std::string& videoFolder1,
                  const std::string& videoFolder2, std::string& error) {
    // Without folders a video layer is found by its resource path alone.
    if (!MovaMainInit(videoFolder1.c_str(), videoFolder2.c_str())) {
        error = "the library cannot bind the host's engine modules";
        return false;
    }
    MovaPlayFile(composition.c_str());
    return true;
}

LoadResult LoopUntilPlaying(DebugCapture& log, std::vector<std::string>& why) {
    why.clear();
    ClearHostFileErrors();
    // Layer objects are made on the first loop; a layer whose file is missing
    // keeps the clock from starting on every later one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool playing = MovaMainLoop();
        if (playing) return LoadResult::Playing;
        if (MovaIsPlayFinished()) {
            why = log.NewLines();
            return LoadResult::Refused;
        }
    }
    why = HostFileErrors();
    if (why.empty()) why.push_back("(the host was asked for no file it could not read)");
    return LoadResult::MissingFiles;
}

void LoopAndRender() {
    MovaMainLoop();
    BeginHostFrame();
    MovaMainRender();
}

void StopLibrary() { MovaDestory(); }

}  // namespace mova::preview
