// The control API of gl_host.h: the context, the output and its frames.
#include "gl_host.h"

#include <GLES3/gl3.h>

#include "host_state.h"

namespace mova::glhost {

// The state is a function-local static, built on the first call, so code in other files can reach
// it without depending on the order in which globals are constructed.
HostState& Host() {
    static HostState state;
    return state;
}

bool HasContext() { return Host().kind != ContextKind::None; }

// Lines pile up until GlHostClearFileErrors. An append may move the string's buffer, so a pointer
// taken earlier from GlHostFileErrors must not be kept across it.
void NoteFileError(const std::string& path, const std::string& reason) {
    Host().strFileErrors += path + ": " + reason + "\n";
}

namespace {

// The renderer and the output on a context that has just been made current.
bool StartRendering(HostState& host, int width, int height) {
    std::string error;
    // The output is sized only once the renderer exists, since || stops at the first failure.
    // Either failure tears the renderer down here, and the caller's GlHostDestroy then runs
    // DestroyRenderer once more, so that function has to accept a second call.
    if (!CreateRenderer(host.renderer, error) || !ResizeOutput(host.renderer, width, height, error)) {
        host.strLastError = error;
        DestroyRenderer(host.renderer);
        return false;
    }
    host.nOutputWidth = width;
    host.nOutputHeight = height;
    ResetViewport(host.view, width, height);
    ClearOutput(host.renderer, host.background);
    return true;
}

// Runs before any platform call, so a refused request leaves an existing context and its output as
// they were; only the last error changes.
bool CheckNewContext(HostState& host, int width, int height) {
    if (host.kind != ContextKind::None) {
        host.strLastError = "the host already has a context";
        return false;
    }
    if (width < 1 || height < 1) {
        host.strLastError = "the output needs a positive size";
        return false;
    }
    return true;
}

}  // namespace
}  // namespace mova::glhost

using namespace mova::glhost;

extern "C" {

bool GlHostCreateHeadless(int width, int height) {
    HostState& host = Host();
    if (!CheckNewContext(host, width, height)) return false;
    if (!CreateEglContext(host.egl, host.strLastError)) return false;
    // The kind is set before StartRendering because GlHostDestroy returns at once on None: on a
    // failure the EGL context would otherwise stay alive.
    host.kind = ContextKind::Headless;
    if (!StartRendering(host, width, height)) {
        GlHostDestroy();
        return false;
    }
    return true;
}

bool GlHostCreateWindow(const char* title, int width, int height) {
    HostState& host = Host();
    if (!CheckNewContext(host, width, height)) return false;
    if (!CreateSdlWindow(host.window, title, width, height, host.strLastError)) return false;
    host.kind = ContextKind::Window;
    if (!StartRendering(host, width, height)) {
        GlHostDestroy();
        return false;
    }
    return true;
}

bool GlHostCreateCanvas(const char* selector, int width, int height) {
    HostState& host = Host();
    if (!CheckNewContext(host, width, height)) return false;
    if (!CreateCanvasContext(host.canvas, selector, host.strLastError)) return false;
    host.kind = ContextKind::Canvas;
    if (!StartRendering(host, width, height)) {
        GlHostDestroy();
        return false;
    }
    return true;
}

// The renderer goes first, while its context still exists to delete GL names in. The view, the
// background and the error texts outlive the context.
void GlHostDestroy(void) {
    HostState& host = Host();
    if (host.kind == ContextKind::None) return;
    DestroyRenderer(host.renderer);
    if (host.kind == ContextKind::Headless) DestroyEglContext(host.egl);
    if (host.kind == ContextKind::Window) DestroySdlWindow(host.window);
    if (host.kind == ContextKind::Canvas) DestroyCanvasContext(host.canvas);
    host.kind = ContextKind::None;
    // Retires the names held by surviving objects: a texture made in generation 1 finds 2 here,
    // reports name 0 and no longer deletes or draws anything.
    ++host.nGeneration;
    host.nOutputWidth = host.nOutputHeight = 0;
}

bool GlHostHasContext(void) { return HasContext(); }

// The pointer looks into the host's own string, so it holds only until the next error is stored.
// Success does not clear the text; read it only after a call that answered false.
const char* GlHostLastError(void) { return Host().strLastError.c_str(); }

const char* GlHostRendererName(void) {
    if (!HasContext()) return "";
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool GlHostSetOutputSize(int width, int height) {
    HostState& host = Host();
    if (!HasContext()) {
        host.strLastError = "no context";
        return false;
    }
    if (!ResizeOutput(host.renderer, width, height, host.strLastError)) {
        // Keep the old size working.
        std::string unused;
        // The second call's error goes to a throwaway string, so the caller still reads why the
        // requested size failed. The recorded size and the viewport have not changed yet at this
        // point.
        ResizeOutput(host.renderer, host.nOutputWidth, host.nOutputHeight, unused);
        return false;
    }
    host.nOutputWidth = width;
    host.nOutputHeight = height;
    ResetViewport(host.view, width, height);
    return true;
}

int GlHostOutputWidth(void) { return Host().nOutputWidth; }

int GlHostOutputHeight(void) { return Host().nOutputHeight; }

void GlHostSetBackground(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    // Only stores the colour; the output changes at the next clear.
    Host().background = Rgba8{red, green, blue, alpha};
}

void GlHostBeginFrame(void) {
    if (HasContext()) ClearOutput(Host().renderer, Host().background);
}

bool GlHostReadPixels(uint8_t* rgba) {
    // The flag is true only for a background alpha of exactly 255; 254 already counts as not
    // opaque.
    return HasContext() && ReadOutput(Host().renderer, Host().background.a == 255, rgba);
}

void GlHostSwapWindow(void) {
    HostState& host = Host();
    int w = 0, h = 0;
    if (host.kind == ContextKind::Canvas) {
        // The browser shows the canvas once the page's script returns.
        CanvasDrawableSize(host.canvas, w, h);
        PresentOutput(host.renderer, w, h);
        return;
    }
    // Headless hosts and hosts without a context leave here, having nothing to show the output on.
    if (host.kind != ContextKind::Window) return;
    SdlDrawableSize(host.window, w, h);
    PresentOutput(host.renderer, w, h);
    SwapSdlWindow(host.window);
}

void GlHostSetPictureUpload(GlHostPictureUpload upload) { Host().pPictureUpload = upload; }

const char* GlHostFileErrors(void) { return Host().strFileErrors.c_str(); }

void GlHostClearFileErrors(void) { Host().strFileErrors.clear(); }

}  // extern "C"
