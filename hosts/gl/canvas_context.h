// A WebGL 2 context on a canvas of the page: the host's context in the
// browser, where it renders into the same framebuffer object as elsewhere and
// shows it on the canvas.
#pragma once

#include <string>

namespace mova::glhost {

struct CanvasContext {
    int handle = 0;   // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE; 0 when none
    std::string strSelector;
};

// False with `error` set outside a browser, or when the page cannot give a
// WebGL 2 context on the canvas `selector` ("#view").
bool CreateCanvasContext(CanvasContext& out, const char* selector, std::string& error);
void DestroyCanvasContext(CanvasContext& ctx);
// The canvas's size in pixels.
void CanvasDrawableSize(const CanvasContext& ctx, int& width, int& height);

}  // namespace mova::glhost
