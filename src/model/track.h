// Keyframes, samples and tracks: the animated properties of a layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/types.h"

namespace mova {

// One key of a "keyframes" element. Playback reads only the count and the
// times (for loop expressions); the rest is kept as the document gives it.
struct Keyframe {
    float fTime = 0.0f;
    Vec3 vData;
    int32_t nFlags = 0;
    int32_t nInterpolationIn = 0;
    int32_t nInterpolationOut = 0;
    Vec3 vTanIn;
    Vec3 vTanOut;
};

// One sample of a "keyframes_serial" element.
struct SerialSample {
    float fTime = 0.0f;
    Vec3 vData;
};

struct WiggleTerm {
    int32_t nComponent = 0;   // 0 x, 1 y, 2 z
    float fFrequency = 0.0f;
    float fAmplitude = 0.0f;
};

// A track's expression as recognised at load.
struct ExprState {
    int32_t nLoopFunc = 4;   // 0 loopIn, 1 loopOut, 2 loopInDuration, 3 loopOutDuration, 4 none
    int32_t nLoopType = 4;   // 0 cycle, 1 pingpong, 2 offset, 3 continue, 4 none
    int32_t nNumKeys = -1;
    int32_t nKind = 0;       // 0 no value effect, 1 time product, 2 wiggle list
    float fTimeFactor = 0.0f;
    std::vector<WiggleTerm> vecWiggles;
};

// One animated property channel.
struct Track {
    std::vector<SerialSample> vecSamples;   // in the order read; not sorted
    std::string strExpression;               // as the document holds it (UTF-8)
    std::unique_ptr<ExprState> pExprState;
    // Decided once at load: the samples' times never decrease, so the sample
    // search may bisect instead of scanning.
    bool bSamplesAscending = false;
};

}  // namespace mova
