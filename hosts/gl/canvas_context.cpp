#include "canvas_context.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace mova::glhost {

#if defined(__EMSCRIPTEN__)

bool CreateCanvasContext(CanvasContext& out, const char* selector, std::string& error) {
    if (!selector || !*selector) {
        error = "no canvas named";
        return false;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The output is blitted onto the canvas, and a blit into a multisampled
    // drawing buffer is an error in WebGL 2.
    attributes.antialias = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    // The canvas shows the output over the page as it is, opaque.
    attributes.alpha = EM_FALSE;
    // The output framebuffer keeps the frame (saving a PNG reads it), so the
    // canvas needs no preserved drawing buffer, which costs a copy a frame.
    attributes.preserveDrawingBuffer = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector, &attributes);
    if (context <= 0) {
        error = std::string("the page gives no WebGL 2 context on ") + selector + " (error " +
                std::to_string(static_cast<long>(context)) + ")";
        return false;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        error = "the WebGL 2 context cannot be made current";
        return false;
    }
    out.handle = static_cast<int>(context);
    out.strSelector = selector;
    return true;
}

void DestroyCanvasContext(CanvasContext& ctx) {
    if (ctx.handle > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(ctx.handle));
    ctx = CanvasContext{};
}

void CanvasDrawableSize(const CanvasContext& ctx, int& width, int& height) {
    width = height = 0;
    if (ctx.handle > 0) {
        emscripten_webgl_get_drawing_buffer_size(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(ctx.handle), &width,
                                                 &height);
    }
}

#else

bool CreateCanvasContext(CanvasContext&, const char*, std::string& error) {
    error = "a canvas context exists only in the browser";
    return false;
}

void DestroyCanvasContext(CanvasContext& ctx) { ctx = CanvasContext{}; }

void CanvasDrawableSize(const CanvasContext&, int& width, int& height) { width = height = 0; }

#endif

}  // namespace mova::glhost
