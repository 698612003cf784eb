// What a run renders: the output size, the time range and the frames in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "composition_info.h"
#include "options.h"

namespace mova::preview {

// Length rendered of a composition that gives none (its root plays without end).
constexpr double kDefaultLength = 10.0;

struct RunPlan {
    int nWidth = 0;
    int nHeight = 0;
    double fFrom = 0;
    double fTo = 0;
    int nFrames = 1;                  // frame k at fFrom + k / fps
    std::vector<std::string> notes;   // for the user, one line each
};

RunPlan PlanRun(const Options& options, const CompositionInfo& info);

// Milliseconds after the clock's start at which frame `k` is shown.
uint32_t FrameMilliseconds(const RunPlan& plan, double fps, int k);
uint32_t Milliseconds(double seconds);

}  // namespace mova::preview
