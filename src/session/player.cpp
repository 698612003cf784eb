/*
 * Turns host calls into work on a Session. Play, reload and restart calls only record a request;
 * MovaMainLoop consumes it, opens the composition, waits for its resources, then starts the clock
 * and updates the tree to the current time, which MovaMainRender draws in a separate call. A start
 * tick of zero means the clock has not started, so loading, restarting and unloading all set it
 * back to zero.
 */
#include "session/player.h"

#include <cmath>

#include "log/log.h"
#include "model/numeric.h"
#include "platform/compiler.h"
#include "platform/platform.h"
#include "session/frame_stages.h"
#include "session/lifecycle.h"

namespace mova {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

float Duration(const Session& s) { return s.pRoot->fTime[1]; }

}  // namespace

std::string ResourceFolderOf(const std::string& name) {
    // Drive, directory, base name and extension by the Windows rules; the
    // drive is not part of the folder. Components are never cut, whatever
    // their length.
    size_t start = 0;
    if (name.size() >= 2 && name[1] == ':') start = 2;
    size_t lastSeparator = std::string::npos;
    for (size_t i = start; i < name.size(); ++i) {
        if (IsSeparator(name[i])) lastSeparator = i;
    }
    size_t baseStart = lastSeparator == std::string::npos ? start : lastSeparator + 1;
    std::string directory = name.substr(start, baseStart - start);
    std::string base = name.substr(baseStart);
    // Searched in the base name only, so a dot in a directory survives: "C:a.b\intro.xml" gives
    // "a.b\intro\".
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.resize(dot);
    return directory + base + "\\";
}

bool MovaMainInit(Session& s, const char* first, const char* second, const ModuleLookup& lookup) {
    if (s.bBindingPending) {
        s.bBindingPending = false;
        if (!BindHostEngine(s.host, lookup)) {
            Log("Mova init vyr excute env failed!");
            return false;
        }
    }
    s.strVideoFolder1 = first ? first : "";
    s.strVideoFolder2 = second ? second : "";
    Log("Mova Init Success!");
    return true;
}

void MovaPlayFile(Session& s, const char* name) {
    if (!name || !*name) {
        Log("MovaPlayFile file name is empty.");
        return;
    }
    s.bPlayRequested = true;
    s.strPlayPath = name;
    s.strResourceFolder = ResourceFolderOf(s.strPlayPath);
}

// Ticks are taken modulo 2^32: a wrap of the counter costs nothing.
MOVA_WRAPS_ON_PURPOSE float FrameTime(Session& s, uint32_t now, float duration) {
    uint32_t elapsed = now - s.nStartTick;
    float t = static_cast<float>(static_cast<double>(elapsed) / 1000.0);
    if (s.bPaused) {
        t = s.fHeldTime;
        // Moves the start so that play resumes from the held time: at tick 10000 with 2.5 s held
        // it becomes 7500, and an unpaused call at tick 10016 yields 2.516 s.
        s.nStartTick = now - TruncToUint32Wrapped(static_cast<double>(s.fHeldTime) * 1000.0);
    }
    if (t > duration) t = duration;
    return t;
}

bool MovaMainLoop(Session& s) {
    // Without a bound host nothing can be read or drawn; requests wait.
    if (!s.host.bBound) return false;

    if (s.bPlayRequested) {
        s.bPlayRequested = false;
        if (!s.strPlayPath.empty()) {
            OpenComposition(s);
            s.nStartTick = 0;
        }
    }
    if (s.bReloadRequested) {
        OpenComposition(s);
        s.bReloadRequested = false;
        s.nStartTick = 0;
    }
    if (!s.pRoot) return false;

    // False ends the pass before the clock is touched, so after a load the time spent waiting here
    // does not count as playing time.
    if (!PrepareResourcesStage(s)) return false;

    // Handled before the clock start below, so that the same pass takes a fresh start tick.
    if (s.bRestartRequested) {
        s.nStartTick = 0;
        s.bRestartRequested = false;
        ResetVideoStage(s);
    }
    if (s.nStartTick == 0) s.nStartTick = platform::TickMilliseconds();
    if (s.bVideoPresent) PumpVideoStage(s);

    float t = FrameTime(s, platform::TickMilliseconds(), Duration(s));
    s.fCompositionTime = t;
    UpdateStage(s, t);
    s.bUpdated = true;
    return true;
}

void MovaMainRender(Session& s) {
    if (!s.pRoot || !s.host.bBound) return;
    RenderStage(s);
}

void MovaRestart(Session& s) { s.bRestartRequested = true; }

void MovaReload(Session& s) { s.bReloadRequested = true; }

// Pending requests are dropped too, or the next loop pass would load again; the play path stays,
// so a later reload can reopen it.
void MovaUnLoad(Session& s) {
    UnloadComposition(s);
    s.pRoot = nullptr;
    s.nStartTick = 0;
    s.bPlayRequested = false;
    s.bReloadRequested = false;
    s.bRestartRequested = false;
}

bool MovaIsPlayFinished(const Session& s) {
    if (!s.pRoot) return true;
    float difference = std::fabs(Duration(s) - s.fCompositionTime);
    if (IsNaN(difference)) return false;
    return difference <= 0.001;
}

void MovaSetPause(Session& s, bool pause, float time) {
    s.bPaused = pause;
    // Negative and NaN times fail the comparison and hold at zero; resuming ignores `time`.
    if (pause) s.fHeldTime = time > 0.0f ? time : 0.0f;
}

void MovaSetCallBack(Session& s, void* callback) { s.pHostCallback = callback; }

}  // namespace mova
