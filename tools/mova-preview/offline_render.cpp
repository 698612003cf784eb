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

// Shows the frame at `ms` after the clock's start: the library started its
// clock at 1000 in the loop that loaded the composition.
void ShowAt(uint32_t ms) {
    DriveClock(1000 + ms);
    LoopAndRender();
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
        if (sink->Still() && o.strSheet.empty()) plan.nFrames = 1;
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

    // Every frame from time 0 on is played, read back or not, so that what
    // moves on its own (a video layer) shows what an unbroken play shows.
    for (int j = 0; j / o.fFps < plan.fFrom && !Interrupted(); ++j) ShowAt(Milliseconds(j / o.fFps));

    std::vector<uint8_t> frame(static_cast<size_t>(plan.nWidth) * static_cast<size_t>(plan.nHeight) * 4);
    std::unique_ptr<ContactSheet> sheet;
    std::vector<int> sheetFrames;
    if (!o.strSheet.empty()) {
        sheetFrames = SheetFrames(o.nSheetFrames, plan.nFrames);
        sheet = std::make_unique<ContactSheet>(PlanSheet(static_cast<int>(sheetFrames.size()), plan.nWidth,
                                                         plan.nHeight));
    }
    int written = 0;
    size_t tiles = 0;
    Progress progress("render", plan.nFrames);
    for (int k = 0; k < plan.nFrames && !Interrupted(); ++k) {
        ShowAt(FrameMilliseconds(plan, o.fFps, k));
        bool toSink = sink && (!sink->Still() || k == 0);
        bool toSheet = tiles < sheetFrames.size() && sheetFrames[tiles] == k;
        if (toSink || toSheet) GlHostReadPixels(frame.data());
        if (toSink && !sink->Write(frame.data(), error)) {
            progress.Finish();
            return Fail(error);
        }
        written += toSink ? 1 : 0;
        if (toSheet) sheet->Place(static_cast<int>(tiles++), frame.data(), plan.nWidth, plan.nHeight,
                                  plan.fFrom + k / o.fFps);
        progress.Update(k + 1);
    }
    progress.Finish();
    if (Interrupted()) return EndInterrupted();
    if (sink && !sink->Finish(error)) return Fail(error);
    if (sheet && !sheet->Save(o.strSheet, error)) return Fail(error);

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double last = plan.fFrom + (plan.nFrames - 1) / o.fFps;
    std::printf("mova-preview: %d frame%s, %.3f s to %.3f s at %g fps, in %.2f s (%.1f frames per second)\n",
                plan.nFrames, plan.nFrames == 1 ? "" : "s", plan.fFrom, last, o.fFps, seconds,
                seconds > 0 ? plan.nFrames / seconds : 0.0);
    if (sink) std::printf("mova-preview: %d written: %s\n", written, o.strOutput.c_str());
    if (sheet) std::printf("mova-preview: contact sheet of %zu frames: %s\n", tiles, o.strSheet.c_str());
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
