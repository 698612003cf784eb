// The value of one animated property at a composition time.
#pragma once

#include <cstdint>
#include <vector>

#include "animation/matrix_math.h"
#include "animation/noise.h"
#include "model/node.h"
#include "model/node_tracks.h"
#include "platform/compiler.h"

namespace mova {

// Applies the track's expression, then reads its samples at the (possibly
// looped) time: linear interpolation into `vector`, spherical into
// `orientation`. Either output may be null. `vector` comes in holding the
// value to start from; with a time that compares with no sample nothing is
// written. `noise` is built on the first wiggle if it does not exist.
void EvaluateTrack(const Node& node, const Track& track, const std::vector<Keyframe>& keyframes,
                   float t, Vec3* vector, Quaternion* orientation, NoiseTable*& noise);

// Where a track's samples are and where its last search ended: the part of
// a track that every frame reads, kept by the frame's walk in an array of
// its own, apart from the node record. The cursor is a hint only (every
// search checks it against the samples), so a copy of it may run ahead of
// the track's own. The count and the stride share a word (a track holds at
// most kMostTrackSamples samples, at most kMostSampleStride apart), so that
// a cursor is a pointer and two words and a layer's eight of them fill two
// cache lines in the 64-bit build. The stride has the word's low byte to
// itself, so that reading it takes no more than a byte's load (every
// track's segment reads it; the count is read by one track in most frames).
inline constexpr int kCursorCountBits = 24;

struct TrackCursor {
    const SerialSample* pSamples = nullptr;   // the first; the others nStride samples apart
    uint32_t nStride : 32 - kCursorCountBits = 1;
    uint32_t nCount : kCursorCountBits = 0;
    uint32_t nCursor = 0;

    const SerialSample& operator[](size_t i) const { return pSamples[i * nStride]; }
    // Sample `end`, for a segment's pair: its lower sample lies nStride
    // samples before it.
    const SerialSample* Upper(size_t end) const { return pSamples + end * nStride; }
};

static_assert(kMostTrackSamples < (size_t{1} << kCursorCountBits));
static_assert(kMostSampleStride < (size_t{1} << (32 - kCursorCountBits)));
static_assert(sizeof(TrackCursor) == sizeof(void*) + 2 * sizeof(uint32_t));

inline TrackCursor CursorOf(const Track& track) {
    const TrackSamples& samples = track.vecSamples;
    TrackCursor cursor;
    cursor.pSamples = samples.data();
    cursor.nCount = static_cast<uint32_t>(samples.size()) & ((1u << kCursorCountBits) - 1);
    cursor.nStride = static_cast<uint32_t>(samples.stride()) & ((1u << (32 - kCursorCountBits)) - 1);
    cursor.nCursor = track.nSearchCursor;
    return cursor;
}

// The tracks EvaluateInSegment may read: no expression, not in a video
// layer, samples in order.
inline bool RemembersSegment(const Node& node, const Track& track) {
    return !track.pExprState && !node.bIsMp4 && track.bSamplesAscending;
}

// The upper sample of the segment that holds `t`, when that is the segment
// of the cursor's last search or the one after it (the cursor then moves
// there); 0 when `t` lies elsewhere, or before the first sample or from the
// last one on, which EvaluateTrack handles. For a track for which
// RemembersSegment holds.
inline size_t RememberedSegment(TrackCursor& cursor, float t) {
    const size_t count = cursor.nCount;
    const float shift = 0.0f;   // added all the same: a sample time of -0 becomes +0, as there
    size_t end = cursor.nCursor;
    if (end == 0 || end >= count) return 0;
    const SerialSample* hi = cursor.Upper(end);
    if (!((hi - cursor.nStride)->fTime + shift <= t)) return 0;
    if (!(hi->fTime + shift > t)) {
        ++end;
        if (end >= count) return 0;
        hi += cursor.nStride;
        if (!((hi - cursor.nStride)->fTime + shift <= t) || !(hi->fTime + shift > t)) return 0;
        cursor.nCursor = static_cast<uint32_t>(end);
    }
    return end;
}

// How far `t` lies from sample `lo` towards `hi`, as EvaluateTrack forms it.
inline float SegmentFraction(const SerialSample& lo, const SerialSample& hi, float t) {
    const float shift = 0.0f;
    float loTime = lo.fTime + shift;
    return (t - loTime) / ((hi.fTime + shift) - loTime);
}

// The value between samples `lo` and `hi` at fraction `f`, as EvaluateTrack
// forms it (and one component of it, 0, 1, 2 for x, y, z).
inline void ReadSegment(const SerialSample& lo, const SerialSample& hi, float f, Vec3& vector) {
    vector.x = lo.vData.x + (hi.vData.x - lo.vData.x) * f;
    vector.y = lo.vData.y + (hi.vData.y - lo.vData.y) * f;
    vector.z = lo.vData.z + (hi.vData.z - lo.vData.z) * f;
}

inline float ReadSegmentComponent(const SerialSample& lo, const SerialSample& hi, float f, int component) {
    const float a = component == 0 ? lo.vData.x : component == 1 ? lo.vData.y : lo.vData.z;
    const float b = component == 0 ? hi.vData.x : component == 1 ? hi.vData.y : hi.vData.z;
    return a + (b - a) * f;
}

// The same between samples end - 1 and end of the cursor's track.
inline void ReadSegment(const TrackCursor& cursor, size_t end, float f, Vec3& vector) {
    const SerialSample* hi = cursor.Upper(end);
    ReadSegment(*(hi - cursor.nStride), *hi, f, vector);
}

inline float ReadSegmentComponent(const TrackCursor& cursor, size_t end, float f, int component) {
    const SerialSample* hi = cursor.Upper(end);
    return ReadSegmentComponent(*(hi - cursor.nStride), *hi, f, component);
}

// What EvaluateTrack does for most vector tracks in most frames, inline: a
// track for which RemembersSegment holds, read at a time inside the segment
// of its last search or the one after it. Writes `vector` exactly as
// EvaluateTrack would and answers true; answers false, having written
// nothing, when the time lies elsewhere.
inline bool EvaluateInSegment(TrackCursor& cursor, float t, Vec3& vector) {
    const size_t end = RememberedSegment(cursor, t);
    if (end == 0) return false;
    const SerialSample* hi = cursor.Upper(end);
    const SerialSample& lo = *(hi - cursor.nStride);
    ReadSegment(lo, *hi, SegmentFraction(lo, *hi, t), vector);
    return true;
}

// EvaluateInSegment for one component (0, 1, 2 for x, y, z) alone, into
// `value`: the same bits as that component of the vector.
inline bool EvaluateComponentInSegment(TrackCursor& cursor, float t, int component, float& value) {
    const size_t end = RememberedSegment(cursor, t);
    if (end == 0) return false;
    const SerialSample* hi = cursor.Upper(end);
    const SerialSample& lo = *(hi - cursor.nStride);
    value = ReadSegmentComponent(lo, *hi, SegmentFraction(lo, *hi, t), component);
    return true;
}

// The two samples of one segment of an orientation track turned into
// rotations, with the arc that joins them: formed when playback enters the
// segment, then read by every frame inside it. Kept beside the track's
// cursor and recognised by the segment's place, so it holds only while the
// samples stay as they are (as long as the cursor's pointer to them).
struct OrientationSegment {
    uint32_t nEnd = 0;   // the segment's upper sample; 0: nothing formed yet
    SlerpArc arc;
    Quaternion qLower;
    Quaternion qUpper;
};

// EvaluateInSegment for an orientation track: writes the orientation
// EvaluateTrack would write and answers true, or answers false, having
// written nothing.
bool EvaluateOrientationInSegment(TrackCursor& cursor, OrientationSegment& segment, float t,
                                  Quaternion& orientation);

// The orientation between samples end - 1 and end at fraction `f`.
Quaternion ReadOrientationSegment(const TrackCursor& cursor, OrientationSegment& segment, size_t end, float f);

// EvaluateInSegment on the track's own cursor, for a track taken as it is.
inline bool EvaluateInRememberedSegment(const Node& node, const Track& track, float t, Vec3& vector) {
    if (!RemembersSegment(node, track)) return false;
    TrackCursor cursor = CursorOf(track);
    const bool hit = EvaluateInSegment(cursor, t, vector);
    track.nSearchCursor = cursor.nCursor;
    return hit;
}

// Whether a recognised loop expression loops the time past the last key, and
// if it does not, the first reason why: only loopOut loops, only of the types
// cycle and pingpong, over numKeys (given, and fewer than the keys) keys
// before the last one, which must span some time.
enum class LoopVerdict { kLoops, kNotLoopOut, kTypeDoesNotLoop, kNoKeyframes, kNoNumKeys, kTooManyKeys, kNoSpan };
LoopVerdict JudgeLoop(const ExprState& x, const std::vector<Keyframe>& keyframes);

// The time at which the samples are read: t itself unless a loopOut of type
// "cycle" or "pingpong" applies after the last key.
float RemapLoopTime(const Track& track, const std::vector<Keyframe>& keyframes, float t);

// The samples around `time` (times already shifted by `shift`): `lower` the
// last sample whose time is at most `time`, `upper` the first whose time is
// greater, -1 for none. The scan visits every sample and holds for any order;
// the bisection needs times that never decrease.
struct SampleBracket {
    int32_t lower = -1;
    int32_t upper = -1;
};
SampleBracket ScanSamples(SampleSpan samples, float shift, float time);
SampleBracket BisectSamples(SampleSpan samples, float shift, float time);

// True when the sample times are finite and never decrease, so that the
// bisection finds what the scan finds. From `from` on only: the samples
// before it are taken as known, the first checked compares with the last of
// them.
bool SamplesAscending(SampleSpan samples, size_t from = 0);

// The search over samples in ascending order, which finds exactly what the
// bisection finds: it tries the segment the track's last search ended in,
// the one after it (playback moves forward) and the one the spacing of the
// samples predicts, each checked against the samples, and bisects only when
// all of them miss. Remembers where it ended.
SampleBracket FindSamples(const Track& track, float shift, float time);

// FindSamples on a cursor, given the track's first sample time and samples
// per second (the hints of PrepareSampleSearch): the same bracket, the
// cursor moved where the track's would be.
SampleBracket FindSamplesFrom(TrackCursor& cursor, float firstTime, float perSecond, float shift, float time);

// Asks for the pair of samples the track's last search ended on, which the
// next search reads first, and the sample after it, which playback reads
// when it moves on to the next segment, so that the waits for several
// tracks overlap instead of following one another. When the samples lie
// together the middle one lies between the outer two, 32 bytes apart, so it
// shares a cache line with one of them unless a sample straddles two lines;
// when they lie apart it is asked for as well. Only for samples in order.
// Always inline: a function that does nothing but prefetch has no effect
// GCC can see, and a call to it is dropped as dead code, prefetches and all.
MOVA_ALWAYS_INLINE void PrefetchSamples(const TrackCursor& track) {
    const size_t count = track.nCount;
    const size_t cursor = track.nCursor;
    if (cursor > count) return;
    if (cursor > 0) MOVA_PREFETCH(&track[cursor - 1]);
    if (cursor + 1 < count) MOVA_PREFETCH(&track[cursor + 1]);
    if (cursor < count && (cursor == 0 || cursor + 1 >= count || track.nStride > 1)) MOVA_PREFETCH(&track[cursor]);
}

// Decides at load whether the track's samples may be searched by
// FindSamples, and sets its hints.
void PrepareSampleSearch(Track& track);

}  // namespace mova
