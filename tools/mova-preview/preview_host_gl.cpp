// The previewer's host on Linux: the OpenGL ES host, its window through SDL2,
// its modules loaded by path.
#include "preview_host.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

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
    // Found beside the program, in an installed tree or the build tree;
    // MOVA_GL_HOST_DIR and MOVA_VIDEO_MODULE name other modules to take.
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

const char* NoVideoModuleReason() {
    return "this build has no video module (FFmpeg's development packages were missing when it was configured)";
}

bool CreateHeadlessHost(int width, int height, std::string& error) {
    if (GlHostCreateHeadless(width, height)) return true;
    error = GlHostLastError();
    return false;
}

bool CreateWindowHost(const char* title, int width, int height, std::string& error) {
    if (GlHostCreateWindow(title, width, height)) return true;
    error = GlHostLastError();
    return false;
}

void DestroyHost() { GlHostDestroy(); }

void SetHostBackground(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    GlHostSetBackground(red, green, blue, alpha);
}

void BeginHostFrame() { GlHostBeginFrame(); }

bool ReadHostPixels(uint8_t* rgba) { return GlHostReadPixels(rgba); }

void PresentHostFrame() { GlHostSwapWindow(); }

std::vector<std::string> HostFileErrors() {
    std::vector<std::string> lines;
    std::istringstream text(GlHostFileErrors());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

void ClearHostFileErrors() { GlHostClearFileErrors(); }

std::vector<WindowKey> PollWindowKeys() {
    std::vector<WindowKey> keys;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) keys.push_back(WindowKey::Close);
        if (event.type != SDL_KEYDOWN) continue;
        switch (event.key.keysym.sym) {
            case SDLK_q:
            case SDLK_ESCAPE: keys.push_back(WindowKey::Close); break;
            case SDLK_SPACE: keys.push_back(WindowKey::Pause); break;
            case SDLK_RIGHT: keys.push_back(WindowKey::Forward); break;
            case SDLK_LEFT: keys.push_back(WindowKey::Back); break;
            case SDLK_r: keys.push_back(WindowKey::Restart); break;
            case SDLK_F5: keys.push_back(WindowKey::Reload); break;
            default: break;
        }
    }
    return keys;
}

void SetHostWindowTitle(const std::string& title) { SDL_SetWindowTitle(SDL_GL_GetCurrentWindow(), title.c_str()); }

void WaitMilliseconds(uint32_t milliseconds) { SDL_Delay(milliseconds); }

}  // namespace mova::preview
