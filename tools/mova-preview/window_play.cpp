/*
 * Runs an interactive loop: polled keys change a Playback, the library is told of the same pause,
 * step, restart or reload, and each pass then renders, presents and sleeps out the rest of the
 * frame. The time shown is not read back from the library but computed from the real clock, so a
 * change of state has to reach both sides. Load requests end in Settle, which waits for the
 * outcome and sets the mirrored start again; a failed load leaves the loop running.
 */
#include "window_play.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <mova/mova_render.h>

#include "exported_clock.h"
#include "interrupt.h"
#include "library_driver.h"
#include "preview_host.h"
#include "run_plan.h"

namespace mova::preview {
namespace {

// The composition time as the library keeps it, mirrored here so that a
// pause holds the time on screen and a step moves from it.
struct Playback {
    double fLength = kDefaultLength;
    double fStep = 1.0 / 30.0;
    bool bLoaded = false;
    bool bPaused = false;
    double fHeld = 0;
    uint32_t nStart = 0;   // real tick of time 0 while playing

    // Time is derived from the start tick, not accumulated: 2500 ms after nStart gives 2.5 s, held
    // at fLength once the end is passed.
    double Now() const {
        if (bPaused) return fHeld;
        return std::min(fLength, (tools::ClockNow() - nStart) / 1000.0);
    }
};

// One line on standard output for each thing the keys did.
void Report(const char* what, double seconds) {
    std::printf("%s %.3f s\n", what, seconds);
    // Flushed so that a program reading through a pipe gets the line at once, not when the buffer
    // fills.
    std::fflush(stdout);
}

// After a load request: whether the library took the document, with its log
// lines when it did not.
void Settle(Playback& p, DebugCapture& log) {
    std::vector<std::string> why;
    LoadResult result = LoopUntilPlaying(log, why);
    p.bLoaded = result == LoadResult::Playing;
    // Taken after the wait, so that time spent loading does not count as playback.
    p.nStart = tools::ClockNow();
    if (p.bPaused) {
        MovaSetPause(true, static_cast<float>(p.fHeld));
        p.nStart = tools::ClockNow() - Milliseconds(p.fHeld);
    }
    if (p.bLoaded) return;
    std::fprintf(stderr, "mova-preview: %s; F5 reloads:\n",
                 result == LoadResult::Refused ? "the library refused the composition" : "layers cannot be loaded");
    for (const std::string& line : why) std::fprintf(stderr, "  %s\n", line.c_str());
}

void TogglePause(Playback& p) {
    if (p.bPaused) {
        p.bPaused = false;
        MovaSetPause(false, 0.0f);
        // Backdating the start lets Now() carry on from the held time: held at 2.5 s, the start
        // lies 2500 ms in the past.
        p.nStart = tools::ClockNow() - Milliseconds(p.fHeld);
        Report("playing from", p.fHeld);
    } else {
        // Read before bPaused is set; afterwards Now() would return the previous fHeld.
        p.fHeld = p.Now();
        p.bPaused = true;
        MovaSetPause(true, static_cast<float>(p.fHeld));
        Report("paused at", p.fHeld);
    }
}

// Also pauses a running composition, at the frame next to the time on screen. The clamp makes a
// step back at 0 stay at 0.
void Step(Playback& p, int direction) {
    p.fHeld = std::clamp(p.Now() + direction * p.fStep, 0.0, p.fLength);
    p.bPaused = true;
    MovaSetPause(true, static_cast<float>(p.fHeld));
    Report("frame at", p.fHeld);
}

// False when the window is to close.
bool HandleKey(WindowKey key, Playback& p, DebugCapture& log) {
    switch (key) {
        case WindowKey::Close: return false;
        case WindowKey::Pause: TogglePause(p); break;
        case WindowKey::Forward: Step(p, 1); break;
        case WindowKey::Back: Step(p, -1); break;
        case WindowKey::Restart:
            MovaRestart();
            // Must come before Settle, which sends fHeld to the library again when paused.
            if (p.bPaused) p.fHeld = 0;
            Report("restarted at", 0.0);
            Settle(p, log);
            break;
        case WindowKey::Reload:
            MovaReload();
            // Reported before Settle moves the start tick, after which a running composition
            // counts from 0 again.
            Report("reloaded at", p.Now());
            Settle(p, log);
            break;
    }
    return true;
}

void ShowTitle(const Options& o, const Playback& p) {
    char title[512];
    std::snprintf(title, sizeof(title), "mova-preview - %s - %.2f s%s", o.strComposition.c_str(), p.Now(),
                  !p.bLoaded ? " (not loaded: F5 reloads)" : p.bPaused ? " (paused)" : "");
    SetHostWindowTitle(title);
}

}  // namespace

int PlayInWindow(const Options& o, const CompositionInfo& info, DebugCapture& log) {
    RunPlan plan = PlanRun(o, info);
    tools::UseRealClock();
    std::string error;
    if (!CreateWindowHost("mova-preview", plan.nWidth, plan.nHeight, error)) {
        std::fprintf(stderr, "mova-preview: no window: %s\n", error.c_str());
        return 1;
    }
    SetHostBackground(o.background.r, o.background.g, o.background.b, o.background.a);
    if (!LoadHostModules(error) || !StartLibrary(o.strComposition, o.strVideoFolder1, o.strVideoFolder2, error)) {
        std::fprintf(stderr, "mova-preview: %s\n", error.c_str());
        DestroyHost();
        return 1;
    }
    Playback p;
    // Without a known duration the limit is out of reach: a 32-bit millisecond count wraps after
    // about 4.3 million seconds.
    p.fLength = info.bHasTime ? info.fDuration : 1e8;
    p.fStep = 1.0 / o.fFps;
    Settle(p, log);
    Report("playing from", 0.0);

    const uint32_t frameMs = std::max<uint32_t>(1, Milliseconds(1.0 / o.fFps));
    bool running = true;
    uint32_t lastTitle = 0;
    while (running && !Interrupted()) {
        uint32_t frameStart = tools::ClockNow();
        for (WindowKey key : PollWindowKeys()) {
            // Keys queued behind a close are dropped, though the current pass still draws its
            // frame.
            if (running && !HandleKey(key, p, log)) running = false;
        }
        LoopAndRender();
        PresentHostFrame();
        if (tools::ClockNow() - lastTitle >= 250) {
            ShowTitle(o, p);
            lastTitle = tools::ClockNow();
        }
        uint32_t spent = tools::ClockNow() - frameStart;
        // At 25 fps a frame has 40 ms, so 12 ms of work leaves a wait of 28. The test also keeps
        // the unsigned subtraction from wrapping after a slow frame.
        if (spent < frameMs) WaitMilliseconds(frameMs - spent);
    }
    StopLibrary();
    DestroyHost();
    Report("closed at", p.Now());
    return 0;
}

}  // namespace mova::preview
