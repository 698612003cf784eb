#include "library_driver.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include <mova/mova_render.h>

#include "gl_host.h"
#include "program_folder.h"

namespace mova::preview {
namespace {

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool LoadHostModules(std::string& error) {
    // MOVA_GL_HOST_DIR and MOVA_VIDEO_MODULE name other modules to try.
    const char* folderOverride = std::getenv("MOVA_GL_HOST_DIR");
    for (const char* name : {"libPictor.so", "libFiguro.so", "libTessera.so"}) {
        std::string path = folderOverride && *folderOverride ? std::string(folderOverride) + "/" + name
                                                             : tools::FindBesideProgram(MOVA_GL_HOST_FOLDERS, name);
        if (path.empty()) {
            error = std::string("cannot find the GL host module ") + name + " beside the program (in " +
                    tools::ProgramFolder() + "/{" + MOVA_GL_HOST_FOLDERS + "})";
            return false;
        }
        // Global, as a game's engine is: the library finds them by soname.
        if (!dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            error = "cannot load the GL host module " + path + ": " + dlerror();
            return false;
        }
    }
    // The library loads libVyrVideo.so by name when a composition has video;
    // loaded here first, that name finds this one. Without it, video layers
    // find no module, as in a game without one.
    const char* videoOverride = std::getenv("MOVA_VIDEO_MODULE");
    const std::string video = videoOverride && *videoOverride
                                  ? std::string(videoOverride)
                                  : tools::FindBesideProgram(MOVA_VIDEO_MODULE_FOLDERS, "libVyrVideo.so");
    if (!video.empty() && FileExists(video) && !dlopen(video.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
        error = "cannot load the video module " + video + ": " + dlerror();
        return false;
    }
    return true;
}

bool StartLibrary(const std::string& composition, const std::string& videoFolder1,
                  const std::string& videoFolder2, std::string& error) {
    // Without folders a video layer is found by its resource path alone.
    if (!MovaMainInit(videoFolder1.c_str(), videoFolder2.c_str())) {
        error = "the library cannot bind the GL host's engine modules";
        return false;
    }
    MovaPlayFile(composition.c_str());
    return true;
}

LoadResult LoopUntilPlaying(DebugCapture& log, std::vector<std::string>& why) {
    why.clear();
    GlHostClearFileErrors();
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
    std::istringstream lines(GlHostFileErrors());
    for (std::string line; std::getline(lines, line);) why.push_back(line);
    if (why.empty()) why.push_back("(the host was asked for no file it could not read)");
    return LoadResult::MissingFiles;
}

void LoopAndRender() {
    MovaMainLoop();
    GlHostBeginFrame();
    MovaMainRender();
}

void StopLibrary() { MovaDestory(); }

}  // namespace mova::preview
