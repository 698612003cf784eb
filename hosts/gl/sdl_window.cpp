/*
 * Opens a window with an OpenGL ES 3.0 context and takes it down again. CreateSdlWindow acquires
 * the video subsystem, the window and the context in that order, and undoes what it has acquired
 * if a later step fails. It fills `out` only on success, so the other functions can take a null
 * window to mean that nothing is open.
 */
#include "sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace mova::glhost {
namespace {

// Without a display SDL falls back to drivers that show nothing; a window
// nobody sees is refused unless one of them was asked for by name.
bool ShowsNothing(const char* driver) {
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // The requested name must match exactly: with SDL_VIDEODRIVER set to "dummy" the dummy driver
    // is accepted, and with it unset the same driver is refused.
    return !asked || std::strcmp(asked, driver) != 0;
}

}  // namespace

bool CreateSdlWindow(SdlWindow& out, const char* title, int width, int height, std::string& error) {
    // SDL counts these initialisations, so each one needs exactly one SDL_QuitSubSystem, here on
    // failure or later in DestroySdlWindow.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL cannot start its video subsystem: ") + SDL_GetError();
        return false;
    }
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
        error = "there is no display to open a window on (set DISPLAY)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("SDL cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Asks for swaps that wait for the display's refresh. The result is not checked, so a driver
    // that refuses does not fail the window.
    SDL_GL_SetSwapInterval(1);
    out.window = window;
    out.context = context;
    return true;
}

void DestroySdlWindow(SdlWindow& win) {
    // Makes a second call, or one for a window that never opened, do nothing.
    if (!win.window) return;
    if (win.context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(win.context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(win.window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    win = SdlWindow{};
}

void SwapSdlWindow(SdlWindow& win) {
    if (win.window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(win.window));
}

void SdlDrawableSize(SdlWindow& win, int& width, int& height) {
    width = height = 0;
    if (win.window) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(win.window), &width, &height);
}

}  // namespace mova::glhost
