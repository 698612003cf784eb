#include "trace_run.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "exported_clock.h"
#include "log_capture.h"
#include "recorder.h"

namespace mova::trace {
namespace {

// Not 0: the library takes a start tick of 0 for a clock not yet started.
constexpr uint32_t kClockBase = 1000;
// A run without an end frame stops here if playback has not finished.
constexpr int kOpenEndedFrames = 10000;

uint32_t TickOfFrame(int frame, double fps) {
    return kClockBase + static_cast<uint32_t>(std::llround(frame * 1000.0 / fps));
}

// A game names its files with backslashes.
std::string LibraryPath(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// Quoted the way the recorder quotes the paths it is given.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// The recorded calls from `from` up to, not including, `to` (-1: all).
void PrintCalls(int from, int to = -1) {
    if (to < 0) to = RecCallCount();
    for (int i = from; i < to; ++i) std::printf("  %s\n", RecCall(i));
}

void PrintLogLines(tools::LogCapture& log) {
    std::vector<std::string> lines = log.NewLines();
    if (lines.empty()) {
        std::fprintf(stderr, "the library logged nothing\n");
        return;
    }
    std::fprintf(stderr, "the library logged:\n");
    for (const std::string& line : lines) std::fprintf(stderr, "  %s\n", line.c_str());
}

// Without a log folder the library kept its reasons to itself: the load is
// made once more with the folder there, which reads the same files the same way.
int ReportLoadFailure(const std::string& document, tools::LogCapture& log, const MovaExports& mova) {
    std::fflush(stdout);
    std::fprintf(stderr, "mova-trace: %s did not load\n", document.c_str());
    if (!log.IsLogging() && log.StartLogging()) {
        mova.Reload();
        mova.MainLoop();
    }
    PrintLogLines(log);
    mova.Destory();
    return 1;
}

struct FrameResult {
    bool bPlaying = false;   // what MovaMainLoop answered
    bool bLoaded = false;    // a composition was there to render
};

// One frame as a game runs it, printed when it is among the frames shown.
FrameResult PlayFrame(const TraceOptions& options, int frame, const MovaExports& mova) {
    tools::SetClock(TickOfFrame(frame, options.fFps));
    FrameResult result;
    result.bPlaying = mova.MainLoop();
    int loopCalls = RecCallCount();
    mova.MainRender();
    if (IsFrameShown(options, frame)) {
        uint32_t sinceStart = TickOfFrame(frame, options.fFps) - TickOfFrame(0, options.fFps);
        std::printf("== frame %d (%.9g s)\n", frame, sinceStart / 1000.0);
        std::printf("MovaMainLoop() -> %d\n", result.bPlaying ? 1 : 0);
        PrintCalls(0, loopCalls);
        std::printf("MovaMainRender()\n");
        PrintCalls(loopCalls);
    }
    // With a composition loaded the render always saves the host camera.
    result.bLoaded = RecCallCount() > loopCalls;
    RecClearCalls();
    return result;
}

bool RunIsOver(const TraceOptions& options, int frame, bool playing, const MovaExports& mova) {
    int last = LastFrame(options);
    if (last >= 0) return frame >= last;
    if (playing && mova.IsPlayFinished()) return true;
    if (frame + 1 >= kOpenEndedFrames) {
        std::fprintf(stderr, "mova-trace: stopped after frame %d, playback had not ended (see --frames)\n",
                     frame);
        return true;
    }
    return false;
}

// What a game shows while files are missing: the composition held at its
// start, its clock not running.
void PrintMissingFiles() {
    const int count = RecMissingFileCount();
    if (count == 0) return;
    std::printf("# missing files: %d, answered no object, as a game's engine does; the library holds the "
                "composition at its start while any is missing:\n", count);
    for (int i = 0; i < count; ++i) std::printf("#   %s\n", RecMissingFile(i));
}

}  // namespace

int RunTrace(const TraceOptions& options, const MovaExports& mova) {
    RecSetRecordFileCalls(options.bFileCalls ? 1 : 0);
    // A game's engine has no image for a file that is not there: the library
    // then holds the composition at its start, and the trace shows that.
    RecSetMissingFilesAnswerNull(1);
    tools::LogCapture log;
    const std::string document = LibraryPath(options.strDocument);
    std::printf("# %s at %.9g fps\n", options.strDocument.c_str(), options.fFps);

    tools::SetClock(TickOfFrame(0, options.fFps));
    bool bound = mova.MainInit(nullptr, nullptr);
    std::printf("MovaMainInit(null, null) -> %d\n", bound ? 1 : 0);
    PrintCalls(0);
    RecClearCalls();
    if (!bound) {
        std::fflush(stdout);
        std::fprintf(stderr, "mova-trace: MovaMainInit answered false: the engine modules were not bound\n");
        if (log.IsLogging()) PrintLogLines(log);
        return 1;
    }
    mova.PlayFile(document.c_str());
    std::printf("MovaPlayFile(%s)\n", Quoted(document).c_str());

    for (int frame = 0;; ++frame) {
        FrameResult result = PlayFrame(options, frame, mova);
        if (frame == 0 && !result.bLoaded) return ReportLoadFailure(document, log, mova);
        if (RunIsOver(options, frame, result.bPlaying, mova)) break;
    }

    mova.Destory();
    std::printf("== end\nMovaDestory()\n");
    PrintCalls(0);
    RecClearCalls();
    std::printf("# host objects: %d created, %d released, %d live, %d faults\n", RecCreated("*"),
                RecReleased("*"), RecLive("*"), RecFaults());
    PrintMissingFiles();
    return 0;
}

}  // namespace mova::trace
