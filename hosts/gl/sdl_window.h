// A GL ES 3 context behind an SDL2 window of a fixed size.
#pragma once

#include <string>

namespace mova::glhost {

struct SdlWindow {
    void* window = nullptr;    // SDL_Window*
    void* context = nullptr;   // SDL_GLContext
};

bool CreateSdlWindow(SdlWindow& out, const char* title, int width, int height, std::string& error);
void DestroySdlWindow(SdlWindow& win);
void SwapSdlWindow(SdlWindow& win);
// The size of the window's drawable in pixels (larger than the window on
// high-density screens).
void SdlDrawableSize(SdlWindow& win, int& width, int& height);

}  // namespace mova::glhost
