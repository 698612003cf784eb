/*
 * Settles the size, end time and frame count of a run from the options and what the composition
 * says of itself. The end time comes before the count, which depends on it, and each change made
 * to what was asked leaves a note for the user.
 */
#include "run_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mova::preview {

RunPlan PlanRun(const Options& o, const CompositionInfo& info) {
    RunPlan plan;
    plan.nWidth = o.nWidth > 0 ? o.nWidth : std::max(1, static_cast<int>(std::lround(info.nWidth * o.fScale)));
    plan.nHeight = o.nHeight > 0 ? o.nHeight : std::max(1, static_cast<int>(std::lround(info.nHeight * o.fScale)));
    plan.fFrom = o.fFrom;

    char text[200];
    double length = info.bHasTime ? info.fDuration : kDefaultLength;
    if (!info.bHasTime && o.fTo < 0) {
        std::snprintf(text, sizeof(text),
                      "the composition's root has no \"time\" element and plays without end: "
                      "rendering %.0f s (choose with --to)", kDefaultLength);
        plan.notes.push_back(text);
    }
    plan.fTo = o.fTo >= 0 ? o.fTo : length;
    if (info.bHasTime && plan.fTo > info.fDuration) {
        std::snprintf(text, sizeof(text), "the composition ends at %.3f s: --to %.3f shortened", info.fDuration,
                      plan.fTo);
        plan.notes.push_back(text);
        plan.fTo = info.fDuration;
    }
    // Tested after the shortening above, so a start at or past the composition's end also lands
    // here.
    if (plan.fTo <= plan.fFrom) {
        std::snprintf(text, sizeof(text), "nothing after %.3f s: rendering that one frame", plan.fFrom);
        plan.notes.push_back(text);
        plan.fTo = plan.fFrom;
        plan.nFrames = 1;
        return plan;
    }
    // 0 to 2.5 s at 30 fps gives 75 frames, the last at 74/30 s: the end time itself gets none.
    plan.nFrames = std::max(1, static_cast<int>(std::lround((plan.fTo - plan.fFrom) * o.fFps)));
    return plan;
}

uint32_t Milliseconds(double seconds) {
    return seconds > 0 ? static_cast<uint32_t>(std::llround(seconds * 1000.0)) : 0u;
}

// Worked out from k, not by adding rounded steps, so errors do not build up: at 30 fps from 0,
// frames 1, 2 and 3 fall at 33, 67 and 100 ms.
uint32_t FrameMilliseconds(const RunPlan& plan, double fps, int k) { return Milliseconds(plan.fFrom + k / fps); }

}  // namespace mova::preview
