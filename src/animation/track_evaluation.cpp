#include "animation/track_evaluation.h"

#include <bit>
#include <cmath>
#include <limits>

#include "animation/matrix_math.h"
#include "model/numeric.h"
#include "model/sample_rate.h"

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

bool SameBits(const Vec3& a, const Vec3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// The orientation between two samples. The pair's rotations and arc are
// kept with the track when it has room for them; the rotation of a sample
// depends on its angles alone, so a sample that stays in the pair (the
// upper one becoming the lower one) keeps its rotation.
Quaternion PairOrientation(const Track& track, const SerialSample& lo, const SerialSample& hi, float f) {
    OrientationPair* pair = track.pOrientationPair.get();
    if (!pair) return Slerp(SampleOrientation(lo), SampleOrientation(hi), f);
    if (!(pair->bValid && SameBits(pair->vLower, lo.vData) && SameBits(pair->vUpper, hi.vData))) {
        Quaternion q1 = pair->bValid && SameBits(pair->vUpper, lo.vData) ? pair->qUpper : SampleOrientation(lo);
        Quaternion q2 = SampleOrientation(hi);
        SlerpArc arc = SlerpArcOf(q1, q2);
        *pair = {true, lo.vData, hi.vData, q1, q2, arc.fSign, arc.bShort, arc.fSine, arc.fAngle};
    }
    SlerpArc arc{pair->fArcSign, pair->bArcShort, pair->fArcSine, pair->fArcAngle};
    return SlerpAt(arc, pair->qLower, pair->qUpper, f);
}

// The segment ending at sample `end` entered: its lower sample's rotation is
// the upper one of the segment before it, when that is the one held.
void EnterSegment(OrientationSegment& segment, const SerialSample& lo, const SerialSample& hi, size_t end) {
    const Quaternion q1 = segment.nEnd != 0 && segment.nEnd + 1 == end ? segment.qUpper : SampleOrientation(lo);
    const Quaternion q2 = SampleOrientation(hi);
    segment.arc = SlerpArcOf(q1, q2);
    segment.qLower = q1;
    segment.qUpper = q2;
    segment.nEnd = static_cast<uint32_t>(end);
}

// Wiggles add to the vector; a time product replaces the sample reading
// altogether. Answers whether the samples are to be read.
bool ApplyExpression(const ExprState& x, float t, Vec3* vector, NoiseTable*& noise) {
    if (x.nKind == kExprTimeProduct) {
        if (vector) {
            float offset = x.fTimeFactor * t;
            vector->x += offset;
            vector->y += offset;
            vector->z += offset;
        }
        return false;
    }
    if (x.nKind == kExprWiggles && vector) {
        for (const WiggleTerm& w : x.vecWiggles) {
            float* c = Component(*vector, w.nComponent);
            if (c) *c += WiggleOffset(noise, w.fFrequency, w.fAmplitude, t);
        }
    }
    return true;
}

}  // namespace

SampleBracket ScanSamples(SampleSpan samples, float shift, float time) {
    SampleBracket b;
    for (size_t i = 0; i < samples.size(); ++i) {
        float sampleTime = samples[i].fTime + shift;
        if (sampleTime <= time) b.lower = static_cast<int32_t>(i);
        if (sampleTime > time && b.upper < 0) b.upper = static_cast<int32_t>(i);
    }
    return b;
}

SampleBracket BisectSamples(SampleSpan samples, float shift, float time) {
    // A time or shift that is not a number compares with no sample, as in the scan.
    if (IsNaN(time) || IsNaN(shift)) return {};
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

bool SamplesAscending(SampleSpan samples, size_t from) {
    // Every time finite and none below the one before it (the first compares
    // with minus infinity).
    if (from >= samples.size()) return true;
    float previous = from > 0 ? samples[from - 1].fTime : -std::numeric_limits<float>::infinity();
    for (size_t i = from; i < samples.size(); ++i) {
        float time = samples[i].fTime;
        if (!IsFinite(time) || time < previous) return false;
        previous = time;
    }
    return true;
}

Quaternion ReadOrientationSegment(const TrackCursor& cursor, OrientationSegment& segment, size_t end, float f) {
    if (segment.nEnd != end) {
        const SerialSample* upper = cursor.Upper(end);
        EnterSegment(segment, *(upper - cursor.nStride), *upper, end);
    }
    return SlerpAt(segment.arc, segment.qLower, segment.qUpper, f);
}

bool EvaluateOrientationInSegment(TrackCursor& cursor, OrientationSegment& segment, float t,
                                  Quaternion& orientation) {
    const size_t end = RememberedSegment(cursor, t);
    if (end == 0) return false;
    const SerialSample* upper = cursor.Upper(end);
    orientation = ReadOrientationSegment(cursor, segment, end, SegmentFraction(*(upper - cursor.nStride), *upper, t));
    return true;
}

namespace {

// True when `upper` is the first of `count` samples later than `time`: with
// times that never decrease that point is unique, so this is what the
// bisection ends on. Nothing passes for a time or shift that is not a number.
inline bool EndsAt(const TrackCursor& samples, size_t count, float shift, float time, size_t upper) {
    if (upper > count) return false;
    if (upper > 0 && !(samples[upper - 1].fTime + shift <= time)) return false;
    return upper == count || samples[upper].fTime + shift > time;
}

SampleBracket BracketEndingAt(size_t upper, size_t count) {
    SampleBracket b;
    b.lower = static_cast<int32_t>(upper) - 1;
    b.upper = upper < count ? static_cast<int32_t>(upper) : -1;
    return b;
}

// The first sample later than `time` if the samples were exactly evenly spaced.
size_t PredictedEnd(size_t count, float firstTime, float perSecond, float shift, float time) {
    double position = (static_cast<double>(time) - shift - firstTime) * perSecond;
    if (!(position >= 0)) return 0;
    int32_t index = TruncToInt32(position);
    if (index < 0 || static_cast<size_t>(index) >= count) return count;
    return static_cast<size_t>(index) + 1;
}

}  // namespace

SampleBracket FindSamplesFrom(TrackCursor& cursor, float firstTime, float perSecond, float shift, float time) {
    const TrackCursor& samples = cursor;
    const size_t count = cursor.nCount;
    size_t end = cursor.nCursor;
    if (EndsAt(samples, count, shift, time, end)) return BracketEndingAt(end, count);
    if (!EndsAt(samples, count, shift, time, ++end)) {
        end = count + 1;
        if (perSecond > 0) {
            size_t predicted = PredictedEnd(count, firstTime, perSecond, shift, time);
            // Rounding in the times puts the end at most one sample off.
            // (No guess below the first sample: the index must not wrap.)
            const size_t below = predicted > 0 ? predicted - 1 : predicted;
            for (size_t guess : {predicted, predicted + 1, below}) {
                if (EndsAt(samples, count, shift, time, guess)) {
                    end = guess;
                    break;
                }
            }
        }
    }
    if (end > count) {
        SampleBracket b = BisectSamples({cursor.pSamples, count, cursor.nStride}, shift, time);
        if (b.lower < 0 && b.upper < 0) return b;
        end = static_cast<size_t>(b.lower + 1);
    }
    cursor.nCursor = static_cast<uint32_t>(end);
    return BracketEndingAt(end, count);
}

SampleBracket FindSamples(const Track& track, float shift, float time) {
    TrackCursor cursor = CursorOf(track);
    const SampleBracket b = FindSamplesFrom(cursor, track.fFirstSampleTime, track.fSamplesPerSecond, shift, time);
    track.nSearchCursor = cursor.nCursor;
    return b;
}

void PrepareSampleSearch(Track& track) {
    const TrackSamples& samples = track.vecSamples;
    track.nSearchCursor = 0;
    // A track the reader read whole from one ordered block has its hints
    // already: its first and last samples have long left the cache.
    const bool readWhole = track.nAscendingPrefix != 0 && track.nAscendingPrefix == samples.size();
    track.bSamplesAscending = readWhole || SamplesAscending(samples, track.nAscendingPrefix);
    track.nAscendingPrefix = 0;
    if (readWhole) return;
    SampleRate rate;
    if (track.bSamplesAscending && !samples.empty()) {
        rate = SampleRateOf(samples.size(), samples.front().fTime, samples.back().fTime);
    }
    track.fFirstSampleTime = rate.fFirstTime;
    track.fSamplesPerSecond = rate.fPerSecond;
}

namespace {

// The first key of the looped span; JudgeLoop has checked that it exists.
float LoopStart(const ExprState& x, const std::vector<Keyframe>& keyframes) {
    const size_t n = keyframes.size();
    const uint32_t numKeys = static_cast<uint32_t>(x.nNumKeys);
    return numKeys == 0 ? keyframes[0].fTime : keyframes[n - numKeys - 1].fTime;
}

}  // namespace

LoopVerdict JudgeLoop(const ExprState& x, const std::vector<Keyframe>& keyframes) {
    if (x.nLoopFunc != kLoopOut) return LoopVerdict::kNotLoopOut;
    if (x.nLoopType != kLoopCycle && x.nLoopType != kLoopPingpong) return LoopVerdict::kTypeDoesNotLoop;
    const size_t n = keyframes.size();
    if (n < 1) return LoopVerdict::kNoKeyframes;
    // Read as unsigned, a missing count (-1) is never below the number of keys.
    if (x.nNumKeys < 0) return LoopVerdict::kNoNumKeys;
    if (static_cast<uint32_t>(x.nNumKeys) >= n) return LoopVerdict::kTooManyKeys;
    const float duration = keyframes[n - 1].fTime - LoopStart(x, keyframes);
    if (!(duration > 0)) return LoopVerdict::kNoSpan;
    return LoopVerdict::kLoops;
}

float RemapLoopTime(const Track& track, const std::vector<Keyframe>& keyframes, float t) {
    const ExprState* x = track.pExprState.get();
    if (track.strExpression.empty() || !x) return t;
    if (JudgeLoop(*x, keyframes) != LoopVerdict::kLoops) return t;
    const float tEnd = keyframes.back().fTime;
    if (!(tEnd < t)) return t;
    const float tStart = LoopStart(*x, keyframes);
    const float duration = tEnd - tStart;
    float past = t - tEnd;
    // The remainder of the truncating division, exact for every finite input.
    float h = std::fmod(past, duration);
    if (x->nLoopType == kLoopCycle) return tStart + h;
    // Pingpong: the first period after the last key runs backwards.
    int32_t period = TruncToInt32(std::floor(past / duration));
    return (period % 2 == 0) ? tEnd - h : tStart + h;
}

void EvaluateTrack(const Node& node, const Track& track, const std::vector<Keyframe>& keyframes,
                   float t, Vec3* vector, Quaternion* orientation, NoiseTable*& noise) {
    const ExprState* expression = track.pExprState.get();
    if (expression && !ApplyExpression(*expression, t, vector, noise)) return;
    // Only an expression can loop the time.
    float time = expression ? RemapLoopTime(track, keyframes, t) : t;
    const TrackSamples& samples = track.vecSamples;
    const size_t count = samples.size();
    if (count == 0) return;

    float shift = node.bIsMp4 ? VideoSampleShift(node) : 0.0f;
    SampleBracket b = track.bSamplesAscending ? FindSamples(track, shift, time)
                                              : ScanSamples(track.vecSamples, shift, time);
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
    if (orientation) *orientation = PairOrientation(track, lo, hi, f);
}

}  // namespace mova
