// What the sample search predicts a time's segment from: the first time of
// a track whose times are finite and never decrease, and its samples per
// second. Worked out by the reader while a block it read whole is in the
// cache, and otherwise when the search is prepared; both in this one way, so
// that a track's hints never depend on which of the two set them.
#pragma once

#include <cstddef>

#include "model/numeric.h"

namespace mova {

struct SampleRate {
    float fFirstTime = 0.0f;
    float fPerSecond = 0.0f;   // 0: nothing to predict from
};

inline SampleRate SampleRateOf(size_t count, float first, float last) {
    if (count < 2 || !(last > first)) return {};
    const float perSecond = static_cast<float>(count - 1) / (last - first);
    if (!IsFinite(perSecond)) return {};
    return {first, perSecond};
}

}  // namespace mova
