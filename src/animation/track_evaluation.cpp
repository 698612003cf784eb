#include "animation/track_evaluation.h"

#include <cmath>

#include "animation/matrix_math.h"
#include "model/numeric.h"

namespace mova {
namespace {

float* Component(Vec3& v, int32_t index) {
    switch (index) {
        case 0: return &v.x;
        case 1: return &v.y;
        case 2: return &v.z;
        default: return nullptr;
    }
}

// Video layers keep their sample times relative to the layer's own start.
float VideoSampleShift(const Node& node) {
    float d = node.fTime[0] - node.fTime[2];
    if (std::fabs(d) <= 0.001f) d = node.fTime[0];
    return d;
}

// A sample's three angles (degrees about x, y, z) as a rotation.
Quaternion SampleOrientation(const SerialSample& s) {
    return YawPitchRollQuaternion(s.vData.y * kDegreesToRadians, s.vData.x * kDegreesToRadians,
                                  s.vData.z * kDegreesToRadians);
}

// Wiggles add to the vector; a time product replaces the sample reading
// altogether. Answers whether the samples are to be read.
bool ApplyExpression(const ExprState& x, float t, Vec3* vector, NoiseTable*& noise) {
    if (x.nKind == 1) {
        if (vector) {
            float offset = x.fTimeFactor * t;
            vector->x += offset;
            vector->y += offset;
            vector->z += offset;
        }
        return false;
    }
    if (x.nKind == 2 && vector) {
        for (const WiggleTerm& w : x.vecWiggles) {
            float* c = Component(*vector, w.nComponent);
            if (c) *c += WiggleOffset(noise, w.fFrequency, w.fAmplitude, t);
        }
    }
    return true;
}

}  // namespace

SampleBracket ScanSamples(const std::vector<SerialSample>& samples, float shift, float time) {
    SampleBracket b;
    for (size_t i = 0; i < samples.size(); ++i) {
        float sampleTime = samples[i].fTime + shift;
        if (sampleTime <= time) b.lower = static_cast<int32_t>(i);
        if (sampleTime > time && b.upper < 0) b.upper = static_cast<int32_t>(i);
    }
    return b;
}

SampleBracket BisectSamples(const std::vector<SerialSample>& samples, float shift, float time) {
    // A time or shift that is not a number compares with no sample, as in the scan.
    if (std::isnan(time) || std::isnan(shift)) return {};
    size_t low = 0, high = samples.size();
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        if (samples[mid].fTime + shift > time) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    // `low` is now the first sample later than `time`.
    SampleBracket b;
    b.lower = static_cast<int32_t>(low) - 1;
    b.upper = low < samples.size() ? static_cast<int32_t>(low) : -1;
    return b;
}

bool SamplesAscending(const std::vector<SerialSample>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i].fTime)) return false;
        if (i > 0 && samples[i].fTime < samples[i - 1].fTime) return false;
    }
    return true;
}

float RemapLoopTime(const Track& track, const std::vector<Keyframe>& keyframes, float t) {
    const ExprState* x = track.pExprState.get();
    if (track.strExpression.empty() || !x) return t;
    if (x->nLoopFunc != 1 || (x->nLoopType != 0 && x->nLoopType != 1)) return t;
    // Read as unsigned, a missing count (-1) is never below the number of keys.
    size_t n = keyframes.size();
    uint32_t numKeys = static_cast<uint32_t>(x->nNumKeys);
    if (n < 1 || numKeys >= n) return t;
    float tEnd = keyframes[n - 1].fTime;
    if (!(tEnd < t)) return t;
    float tStart = numKeys == 0 ? keyframes[0].fTime : keyframes[n - numKeys - 1].fTime;

    float duration = tEnd - tStart;
    if (!(duration > 0)) return t;
    float past = t - tEnd;
    // The remainder of the truncating division, exact for every finite input.
    float h = std::fmod(past, duration);
    if (x->nLoopType == 0) return tStart + h;
    // Pingpong: the first period after the last key runs backwards.
    int32_t period = TruncToInt32(std::floor(past / duration));
    return (period % 2 == 0) ? tEnd - h : tStart + h;
}

void EvaluateTrack(const Node& node, const Track& track, const std::vector<Keyframe>& keyframes,
                   float t, Vec3* vector, Quaternion* orientation, NoiseTable*& noise) {
    if (track.pExprState && !ApplyExpression(*track.pExprState, t, vector, noise)) return;
    float time = RemapLoopTime(track, keyframes, t);
    const std::vector<SerialSample>& samples = track.vecSamples;
    if (samples.empty()) return;

    float shift = node.bIsMp4 ? VideoSampleShift(node) : 0.0f;
    SampleBracket b = track.bSamplesAscending ? BisectSamples(samples, shift, time)
                                              : ScanSamples(samples, shift, time);
    if (b.lower < 0 && b.upper < 0) return;

    if (b.lower < 0 || b.upper < 0) {
        // Before the first sample or from the last one on: that sample holds.
        const SerialSample& s = samples[b.lower < 0 ? b.upper : b.lower];
        if (vector) *vector = s.vData;
        if (orientation) *orientation = SampleOrientation(s);
        return;
    }
    const SerialSample& lo = samples[b.lower];
    const SerialSample& hi = samples[b.upper];
    float loTime = lo.fTime + shift;
    float f = (time - loTime) / ((hi.fTime + shift) - loTime);
    if (vector) {
        vector->x = lo.vData.x + (hi.vData.x - lo.vData.x) * f;
        vector->y = lo.vData.y + (hi.vData.y - lo.vData.y) * f;
        vector->z = lo.vData.z + (hi.vData.z - lo.vData.z) * f;
    }
    if (orientation) *orientation = Slerp(SampleOrientation(lo), SampleOrientation(hi), f);
}

}  // namespace mova
