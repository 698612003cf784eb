#include "offline_render.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <mova/mova_render.h>

#include "contact_sheet.h"
#include "frame_sink.h"
#include "gl_host.h"
#include "interrupt.h"
#include "library_driver.h"
#include "preview_clock.h"
#include "progress.h"
#include "run_plan.h"

namespace mova::preview {
namespace {

int Fail(const std::string& message, const std::vector<std::string>& lines = {}) {
    std::fprintf(stderr, "mova-preview: %s\n", message.c_str());
    for (const std::string& line : lines) std::fprintf(stderr, "  %s\n", line.c_str());
    return 1;
}

// An interrupted run ends with 130, as a shell reports Ctrl-C.
int EndInterrupted() {
    Fail("interrupted");
    return 130;
}

// Time k of a pass shows at start + ms: the library started its clock at
// `start` in the loop that began the pass.
class Pass {
public:
    explicit Pass(bool restart) {
        start_ = ClockNow() + 1000;
        DriveClock(start_);
        if (restart) {
            MovaRestart();
            MovaMainLoop();
        }
    }
    void Show(uint32_t ms, std::vector<uint8_t>& frame) {
        DriveClock(start_ + ms);
        LoopAndRender();
        GlHostReadPixels(frame.data());
    }

private:
    uint32_t start_;
};

bool RenderSheet(const Options& o, const RunPlan& plan, std::vector<uint8_t>& frame, std::string& error) {
    std::vector<double> times = SheetTimes(o.nSheetFrames, plan.fFrom, plan.fTo);
    ContactSheet sheet(PlanSheet(static_cast<int>(times.size()), plan.nWidth, plan.nHeight));
    Progress progress("sheet", static_cast<int>(times.size()));
    Pass pass(true);
    for (size_t i = 0; i < times.size(); ++i) {
        if (Interrupted()) return false;
        pass.Show(Milliseconds(times[i]), frame);
        sheet.Place(static_cast<int>(i), frame.data(), plan.nWidth, plan.nHeight, times[i]);
        progress.Update(static_cast<int>(i + 1));
    }
    progress.Finish();
    return sheet.Save(o.strSheet, error);
}

// Whatever way a render ends, the library lets go of the host's objects
// before the host's context goes.
struct Teardown {
    bool bLibraryStarted = false;
    ~Teardown() {
        if (bLibraryStarted) StopLibrary();
        GlHostDestroy();
    }
};

}  // namespace

int RenderOffline(const Options& o, const CompositionInfo& info, DebugCapture& log) {
    Teardown teardown;
    RunPlan plan = PlanRun(o, info);
    for (const std::string& note : plan.notes) std::fprintf(stderr, "mova-preview: note: %s\n", note.c_str());

    std::string error;
    std::unique_ptr<FrameSink> sink;
    if (!o.strOutput.empty()) {
        sink = OpenFrameSink(o.strOutput, plan.nWidth, plan.nHeight, o.fFps, o.background.a < 255, error);
        if (!sink) return Fail(error);
        if (sink->Still()) plan.nFrames = 1;
    }
    if (!GlHostCreateHeadless(plan.nWidth, plan.nHeight)) {
        return Fail(std::string("no OpenGL ES context: ") + GlHostLastError());
    }
    GlHostSetBackground(o.background.r, o.background.g, o.background.b, o.background.a);
    if (!LoadHostModules(error) || !StartLibrary(o.strComposition, error)) return Fail(error);
    teardown.bLibraryStarted = true;

    auto started = std::chrono::steady_clock::now();
    std::vector<std::string> why;
    DriveClock(1000);
    switch (LoopUntilPlaying(log, why)) {
        case LoadResult::Playing: break;
        case LoadResult::Refused:
            return Fail("the library refused '" + o.strComposition + "'; its log says:", why);
        case LoadResult::MissingFiles:
            return Fail("layers of '" + o.strComposition + "' cannot be loaded:", why);
    }

    std::vector<uint8_t> frame(static_cast<size_t>(plan.nWidth) * static_cast<size_t>(plan.nHeight) * 4);
    int written = 0;
    if (sink) {
        Progress progress("render", plan.nFrames);
        Pass pass(false);
        for (int k = 0; k < plan.nFrames && !Interrupted(); ++k) {
            pass.Show(FrameMilliseconds(plan, o.fFps, k), frame);
            if (!sink->Write(frame.data(), error)) {
                progress.Finish();
                return Fail(error);
            }
            progress.Update(++written);
        }
        progress.Finish();
        if (!Interrupted() && !sink->Finish(error)) return Fail(error);
    }
    if (!o.strSheet.empty() && !Interrupted() && !RenderSheet(o, plan, frame, error)) {
        return Interrupted() ? EndInterrupted() : Fail(error);
    }
    if (Interrupted()) return EndInterrupted();

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (sink) {
        std::printf("mova-preview: %d frame%s, %.3f s to %.3f s at %g fps, rendered in %.2f s (%.1f frames per "
                    "second): %s\n",
                    written, written == 1 ? "" : "s", plan.fFrom, plan.fFrom + (written - 1) / o.fFps, o.fFps,
                    seconds, seconds > 0 ? written / seconds : 0.0, o.strOutput.c_str());
    }
    if (!o.strSheet.empty()) {
        std::printf("mova-preview: contact sheet of %d frames, %.3f s to %.3f s: %s\n", o.nSheetFrames, plan.fFrom,
                    plan.fTo, o.strSheet.c_str());
    }
    return 0;
}

int ReportRefusal(const Options& o, const std::string& ownError, DebugCapture& log) {
    Teardown teardown;
    std::string error;
    if (!GlHostCreateHeadless(1, 1)) return Fail(ownError);
    if (!LoadHostModules(error) || !StartLibrary(o.strComposition, error)) return Fail(error);
    teardown.bLibraryStarted = true;
    std::vector<std::string> why;
    DriveClock(1000);
    if (LoopUntilPlaying(log, why) == LoadResult::Refused) {
        return Fail("the library refused '" + o.strComposition + "'; its log says:", why);
    }
    return Fail(ownError);
}

}  // namespace mova::preview
