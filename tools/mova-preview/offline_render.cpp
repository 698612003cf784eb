#include "offline_render.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <mova/mova_render.h>

#include "contact_sheet.h"
#include "exported_clock.h"
#include "frame_sink.h"
#include "interrupt.h"
#include "library_driver.h"
#include "preview_host.h"
#include "progress.h"
#include "run_plan.h"

namespace mova::preview {
namespace {

// The tick of the loop that loads the composition, where the library starts
// its clock; never 0, which the library takes for "not started".
constexpr uint32_t kStartTick = 1000;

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

void ShowAt(uint32_t msAfterStart) {
    tools::SetClock(kStartTick + msAfterStart);
    // Where the library reads the system's clock (the Windows DLL takes
    // winmm's), the frame's time is held instead: the same time, as the
    // library computes it from ticks.
    if (!tools::ClockReachesLibrary()) MovaSetPause(true, static_cast<float>(static_cast<double>(msAfterStart) / 1000.0));
    LoopAndRender();
}

// A video layer without a video module stays empty; say so rather than
// show a picture that silently lacks it.
void NoteMissingVideo(DebugCapture& log) {
    for (const std::string& line : log.NewLines()) {
        if (line.find("isn't exist VyrVideo") == std::string::npos) continue;
        std::fprintf(stderr, "mova-preview: note: the video layers are not shown: %s\n", NoVideoModuleReason());
        return;
    }
}

// Whatever way a render ends, the library lets go of the host's objects
// before the host's context goes.
struct Teardown {
    bool bLibraryStarted = false;
    ~Teardown() {
        if (bLibraryStarted) StopLibrary();
        DestroyHost();
    }
};

// The host, the library and the composition's first loop; 0 when it plays.
int StartPlaying(const Options& o, int width, int height, DebugCapture& log, Teardown& teardown) {
    std::string error;
    if (!CreateHeadlessHost(width, height, error)) return Fail("cannot render: " + error);
    SetHostBackground(o.background.r, o.background.g, o.background.b, o.background.a);
    if (!LoadHostModules(error) || !StartLibrary(o.strComposition, o.strVideoFolder1, o.strVideoFolder2, error)) return Fail(error);
    teardown.bLibraryStarted = true;
    std::vector<std::string> why;
    tools::SetClock(kStartTick);
    if (!tools::ClockReachesLibrary()) MovaSetPause(true, 0.0f);
    switch (LoopUntilPlaying(log, why)) {
        case LoadResult::Playing: NoteMissingVideo(log); return 0;
        case LoadResult::Refused: return Fail("the library refused '" + o.strComposition + "'; its log says:", why);
        case LoadResult::MissingFiles: return Fail("layers of '" + o.strComposition + "' cannot be loaded:", why);
    }
    return 1;
}

struct Outputs {
    std::unique_ptr<FrameSink> sink;
    std::unique_ptr<ContactSheet> sheet;
    std::vector<int> sheetFrames;   // frame indices, ascending
    std::unique_ptr<GoldenFrames> golden;
    int nWritten = 0;
    size_t nTiles = 0;
    size_t nGolden = 0;
};

// The frames of the plan, each to the sink and, where picked, the sheet.
int RenderFrames(const Options& o, const RunPlan& plan, Outputs& out) {
    // Every frame from time 0 on is played, read back or not, so that what
    // moves on its own (a video layer) shows what an unbroken play shows.
    for (int j = 0; j / o.fFps < plan.fFrom && !Interrupted(); ++j) ShowAt(Milliseconds(j / o.fFps));

    std::vector<uint8_t> frame(static_cast<size_t>(plan.nWidth) * static_cast<size_t>(plan.nHeight) * 4);
    std::string error;
    Progress progress("render", plan.nFrames);
    for (int k = 0; k < plan.nFrames && !Interrupted(); ++k) {
        ShowAt(FrameMilliseconds(plan, o.fFps, k));
        bool toSink = out.sink && (!out.sink->Still() || k == 0);
        bool toSheet = out.nTiles < out.sheetFrames.size() && out.sheetFrames[out.nTiles] == k;
        bool toGolden = out.golden && out.nGolden < out.golden->Frames().size() &&
                        out.golden->Frames()[out.nGolden] == k;
        if (toSink || toSheet || toGolden) ReadHostPixels(frame.data());
        if (toSink) {
            if (!out.sink->Write(frame.data(), error)) {
                progress.Finish();
                return Fail(error);
            }
            ++out.nWritten;
        }
        if (toSheet) {
            out.sheet->Place(static_cast<int>(out.nTiles++), frame.data(), plan.nWidth, plan.nHeight,
                             plan.fFrom + k / o.fFps);
        }
        if (toGolden) {
            ++out.nGolden;
            if (!out.golden->Take(k, frame.data(), error)) {
                progress.Finish();
                return Fail(error);
            }
        }
        progress.Update(k + 1);
    }
    progress.Finish();
    if (Interrupted()) return EndInterrupted();
    if (out.sink && !out.sink->Finish(error)) return Fail(error);
    if (out.sheet && !out.sheet->Save(o.strSheet, error)) return Fail(error);
    if (out.golden && !out.golden->Finish(error)) return Fail(error);
    return 0;
}

void PrintSummary(const Options& o, const RunPlan& plan, const Outputs& out, double seconds) {
    const double last = plan.fFrom + (plan.nFrames - 1) / o.fFps;
    std::printf("mova-preview: %d frame%s, %.3f s to %.3f s at %g fps, in %.2f s (%.1f frames per second)\n",
                plan.nFrames, plan.nFrames == 1 ? "" : "s", plan.fFrom, last, o.fFps, seconds,
                seconds > 0 ? plan.nFrames / seconds : 0.0);
    if (out.sink) std::printf("mova-preview: %d written: %s\n", out.nWritten, o.strOutput.c_str());
    if (out.sheet) std::printf("mova-preview: contact sheet of %zu frames: %s\n", out.nTiles, o.strSheet.c_str());
    if (out.golden) out.golden->Report();
}

// A check plays up to its last kept frame, whatever the composition's length
// is now: the kept frames are the ones to compare.
void PlanForCheck(const KeptCheck& kept, const Options& o, RunPlan& plan) {
    const int last = kept.manifest.vecFrames.back().nIndex;
    plan.notes.clear();
    plan.nFrames = last + 1;
    plan.fTo = o.fFrom + last / o.fFps;
    if (!kept.manifest.strTool.empty() && kept.manifest.strTool != ToolName()) {
        plan.notes.push_back("the frames in " + kept.strFolder + " were kept by " + kept.manifest.strTool +
                             "; this is " + ToolName());
    }
}

}  // namespace

int RenderOffline(const Options& o, const CompositionInfo& info, DebugCapture& log, KeptCheck* kept) {
    Teardown teardown;
    RunPlan plan = PlanRun(o, info);
    if (kept) PlanForCheck(*kept, o, plan);
    for (const std::string& note : plan.notes) std::fprintf(stderr, "mova-preview: note: %s\n", note.c_str());

    // Outputs first: one that cannot be written is reported before any work.
    Outputs out;
    std::string error;
    if (!o.strOutput.empty()) {
        out.sink = OpenFrameSink(o.strOutput, plan.nWidth, plan.nHeight, o.fFps, o.background.a < 255, error);
        if (!out.sink) return Fail(error);
        if (out.sink->Still() && o.strSheet.empty() && o.strSaveCheck.empty()) plan.nFrames = 1;
    }
    if (!o.strSheet.empty()) {
        out.sheetFrames = SheetFrames(o.nSheetFrames, plan.nFrames);
        out.sheet = std::make_unique<ContactSheet>(
            PlanSheet(static_cast<int>(out.sheetFrames.size()), plan.nWidth, plan.nHeight));
    }
    if (kept) {
        out.golden = OpenCheck(o, plan, std::move(*kept));
    } else if (!o.strSaveCheck.empty()) {
        out.golden = OpenSaveCheck(o, plan, SheetFrames(o.nSheetFrames, plan.nFrames), error);
        if (!out.golden) return Fail(error);
    }

    auto started = std::chrono::steady_clock::now();
    if (int status = StartPlaying(o, plan.nWidth, plan.nHeight, log, teardown)) return status;
    if (int status = RenderFrames(o, plan, out)) return status;
    PrintSummary(o, plan, out, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return out.golden ? out.golden->Status() : 0;
}

int ReportRefusal(const Options& o, const std::string& ownError, DebugCapture& log) {
    Teardown teardown;
    // A 1 x 1 output: the library is only asked whether it takes the document.
    if (StartPlaying(o, 1, 1, log, teardown) == 0) return Fail(ownError);
    return 1;
}

}  // namespace mova::preview
