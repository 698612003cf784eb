// What the page's script calls: the library driven as a game drives it, on
// the GL host drawing into the page's canvas, and the inspector beside it.
// Everything runs on the page's one thread, between two animation frames.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include <mova/mova_render.h>

#include "browser_images.h"
#include "gl_host.h"
#include "report.h"
#include "run_inspect.h"
#include "session/session.h"

namespace {

std::string g_error;
std::string g_text;   // the last text answered to the page; valid until the next call

// The page's composition as the inspector sees it, kept for the questions
// asked about one time ("why is this layer not drawn now").
std::unique_ptr<mova::inspect::Inspection> g_inspection;

const char* Answer(std::string text) {
    g_text = std::move(text);
    return g_text.c_str();
}

}  // namespace

extern "C" {

// Once per page: the engine modules, the host's context on the canvas, the
// library bound to them. False with mova_web_error() telling why.
EMSCRIPTEN_KEEPALIVE bool mova_web_init(const char* canvasSelector) {
    GlHostRegisterEngineModules();
    if (!GlHostHasContext() && !GlHostCreateCanvas(canvasSelector, 16, 16)) {
        g_error = GlHostLastError();
        return false;
    }
    // No video folders: a video layer is found beside its composition.
    if (!MovaMainInit("", "")) {
        g_error = "the library cannot bind the engine modules";
        return false;
    }
    return true;
}

EMSCRIPTEN_KEEPALIVE const char* mova_web_error(void) { return g_error.c_str(); }

// Unloads what plays and asks for `document`, loaded at the next frame, on
// an output of the composition's size.
EMSCRIPTEN_KEEPALIVE bool mova_web_open(const char* document, int width, int height) {
    MovaDestory();
    GlHostClearFileErrors();
    if (!GlHostSetOutputSize(width, height)) {
        g_error = GlHostLastError();
        return false;
    }
    MovaPlayFile(document);
    return true;
}

// One frame as a game makes it: the loop, a clear, the library's drawing,
// then the output onto the canvas. Answers what MovaMainLoop answered.
EMSCRIPTEN_KEEPALIVE bool mova_web_frame(void) {
    bool playing = MovaMainLoop();
    GlHostBeginFrame();
    MovaMainRender();
    GlHostSwapWindow();
    return playing;
}

// The composition time of the last frame that reached the clock step.
EMSCRIPTEN_KEEPALIVE float mova_web_time(void) { return mova::TheSession().fCompositionTime; }

// The output as straight-alpha RGBA, rows top first, into `rgba` (width x
// height x 4 bytes of the composition).
EMSCRIPTEN_KEEPALIVE bool mova_web_read_pixels(uint8_t* rgba) { return GlHostReadPixels(rgba); }

// Image files the host could not read since the composition was opened.
EMSCRIPTEN_KEEPALIVE const char* mova_web_file_errors(void) { return GlHostFileErrors(); }

// The inspector's report of `document` as JSON (layers, their windows and
// kinds, the findings with their lines); "" when it cannot be read.
EMSCRIPTEN_KEEPALIVE const char* mova_web_inspect(const char* document) {
    using namespace mova::inspect;
    auto inspection = std::make_unique<Inspection>();
    InspectOptions options;
    options.strDocument = document ? document : "";
    options.bJson = true;
    // The page's video module decodes in the browser, after the first frames,
    // so it cannot answer a frame at once: the inspector is given none, says
    // so under this name, and the page checks the size when a frame comes.
    options.strVideoModule = "the page checks the frame size once the browser has decoded a frame";
    g_inspection.reset();
    if (!Inspect(*inspection, options)) return Answer("");
    g_inspection = std::move(inspection);
    std::vector<LayerSummary> layers = SummariseLayers(*g_inspection);
    return Answer(JsonReport(ReportInput{*g_inspection, layers, nullptr}));
}

// The same report with every layer at `seconds`: drawn, and how, or why not.
EMSCRIPTEN_KEEPALIVE const char* mova_web_inspect_at(float seconds) {
    using namespace mova::inspect;
    if (!g_inspection) return Answer("");
    AtReport at = EvaluateAt(*g_inspection, seconds);
    std::vector<LayerSummary> layers = SummariseLayers(*g_inspection);
    return Answer(JsonReport(ReportInput{*g_inspection, layers, &at}));
}

}  // extern "C"
