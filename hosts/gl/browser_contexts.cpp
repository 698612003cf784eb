// In the browser the host's only context is the page's canvas
// (GlHostCreateCanvas): the headless and window contexts answer why not.
#include "egl_context.h"
#include "sdl_window.h"

namespace mova::glhost {

bool CreateEglContext(EglContext&, std::string& error) {
    error = "the browser has no EGL surfaceless platform; the host draws into a canvas of the page";
    return false;
}

void DestroyEglContext(EglContext& ctx) { ctx = EglContext{}; }

bool CreateSdlWindow(SdlWindow&, const char*, int, int, std::string& error) {
    error = "the browser has no SDL window; the host draws into a canvas of the page";
    return false;
}

void DestroySdlWindow(SdlWindow& win) { win = SdlWindow{}; }

void SwapSdlWindow(SdlWindow&) {}

void SdlDrawableSize(SdlWindow&, int& width, int& height) { width = height = 0; }

}  // namespace mova::glhost
