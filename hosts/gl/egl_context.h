// A headless GL ES 3 context on EGL's surfaceless platform: no display, no
// window, rendering only into framebuffer objects.
#pragma once

#include <string>

namespace mova::glhost {

struct EglContext {
    void* display = nullptr;   // EGLDisplay
    void* context = nullptr;   // EGLContext
};

bool CreateEglContext(EglContext& out, std::string& error);
void DestroyEglContext(EglContext& ctx);

}  // namespace mova::glhost
