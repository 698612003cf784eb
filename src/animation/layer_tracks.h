// A layer's eight tracks as a frame reads them: where each track's samples
// are, where its last search ended, and the facts the fast path checks,
// packed together so that the walk reads them without the node record.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "animation/track_evaluation.h"
#include "model/node.h"
#include "model/node_tracks.h"
#include "model/numeric.h"

namespace mova {

// What a prefetch brings in at a time.
inline constexpr size_t kCacheLineBytes = 64;

// Places in kNodeTracks.
inline constexpr int kPosTrack = 0;
inline constexpr int kScaleTrack = 1;
inline constexpr int kRotateTrack = 2;
inline constexpr int kRotateXTrack = 3;
inline constexpr int kRotateYTrack = 4;
inline constexpr int kOrientationTrack = 5;
inline constexpr int kAlphaTrack = 6;
inline constexpr int kAnchorPointTrack = 7;
inline constexpr int kTrackCount = 8;
static_assert(sizeof(kNodeTracks) / sizeof(kNodeTracks[0]) == kTrackCount);

struct LayerTracks {
    // Bit k stands for kNodeTracks[k]. First, so that they share a cache
    // line with the first cursors.
    uint8_t nAnimated = 0;    // IsAnimated
    uint8_t nInSegment = 0;   // RemembersSegment
    uint8_t nAscending = 0;   // samples in order: their cursor is worth prefetching
    // Tracks with as many samples as track nLeader, most often at the same
    // times (a layer's tracks baked at one rate): one search and one
    // fraction serve those whose times match in the segment read. All of
    // them RemembersSegment; none when fewer than two.
    uint8_t nShared = 0;
    uint8_t nLeader = 0;
    // Of those, the tracks whose times match track nLeader's in the segment
    // ending at sample nMatchedEnd (0: none yet).
    uint8_t nMatched = 0;
    // When the tracks of nShared lie time by time in one place
    // (model/sample_arena.h), the samples all of them read at one time are
    // one run of memory, from track nRowFirst's sample to track nRowLast's;
    // nRowFirst is kTrackCount when they do not.
    uint8_t nRowFirst = kTrackCount;
    uint8_t nRowLast = 0;
    uint32_t nMatchedEnd = 0;
    TrackCursor cursor[kTrackCount];
    // Track nLeader's first sample time and samples per second (its search
    // hints), which predict where a seek lands.
    float fLeaderFirstTime = 0.0f;
    float fLeaderPerSecond = 0.0f;

    bool Animated(int k) const { return (nAnimated >> k) & 1u; }
    bool InSegment(int k) const { return (nInSegment >> k) & 1u; }
    bool Shares(int k) const { return (nShared >> k) & 1u; }
};

// In the 64-bit build the facts and the first three cursors (a flat layer's
// position, scale and rotation) take 64 bytes, the next four (its opacity
// among them) the 64 after them, and the leader's hints 8 more. The segment
// of an orientation track (OrientationSegment), which only layers turned in
// 3D read, is kept apart.
static_assert(sizeof(void*) != 8 || (offsetof(LayerTracks, cursor) == 16 && sizeof(LayerTracks) == 152));
static_assert(sizeof(void*) != 4 || sizeof(LayerTracks) == 116);

// What the transform reads of a layer's static values, which a track that
// is animated replaces: one cache line a layer.
struct LayerStatics {
    Vec3 vPos;
    Vec3 vRotate;
    Vec3 vScale{1.0f, 1.0f, 1.0f};
    Vec3 vAnchorPoint;
    Vec3 vOrientation;
    float fAlpha = 100.0f;   // vAlpha.x: the other two components are never read
};

inline LayerStatics LayerStaticsOf(const Node& node) {
    return {node.vPos, node.vRotate, node.vScale, node.vAnchorPoint, node.vOrientation, node.vAlpha.x};
}

// Taken from the node's tracks as they stand.
inline LayerTracks LayerTracksOf(const Node& node) {
    LayerTracks tracks;
    for (int k = 0; k < kTrackCount; ++k) {
        const Track& track = node.*(kNodeTracks[k].track);
        tracks.cursor[k] = CursorOf(track);
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        if (IsAnimated(track)) tracks.nAnimated |= bit;
        if (RemembersSegment(node, track)) tracks.nInSegment |= bit;
        if (track.bSamplesAscending) tracks.nAscending |= bit;
    }
    return tracks;
}

// Finds nRowFirst and nRowLast: the tracks of tracks.nShared whose samples
// come first and last in memory, when all of them lie `stride` apart and
// within `stride` samples of one another, so that sample i of each lies in
// the run from the first one's sample i to the last one's.
inline void FindRows(LayerTracks& tracks) {
    const uint32_t stride = tracks.cursor[tracks.nLeader].nStride;
    if (stride < 2) return;
    int first = tracks.nLeader, last = tracks.nLeader;
    for (uint32_t shared = tracks.nShared; shared != 0; shared &= shared - 1) {
        const int k = std::countr_zero(shared);
        if (tracks.cursor[k].nStride != stride) return;
        if (std::less<>()(tracks.cursor[k].pSamples, tracks.cursor[first].pSamples)) first = k;
        if (std::less<>()(tracks.cursor[last].pSamples, tracks.cursor[k].pSamples)) last = k;
    }
    const uintptr_t span = reinterpret_cast<uintptr_t>(tracks.cursor[last].pSamples) -
                           reinterpret_cast<uintptr_t>(tracks.cursor[first].pSamples);
    if (span >= stride * sizeof(SerialSample)) return;
    tracks.nRowFirst = static_cast<uint8_t>(first);
    tracks.nRowLast = static_cast<uint8_t>(last);
}

// LayerTracksOf with the tracks that may share their sample times found,
// for a frame's walk: those with as many samples as the first animated track
// that remembers its segment (each frame checks the two times it reads).
inline LayerTracks WalkLayerTracksOf(const Node& node) {
    LayerTracks tracks = LayerTracksOf(node);
    int leader = -1;
    uint32_t shared = 0;
    for (int k = 0; k < kTrackCount; ++k) {
        if (!tracks.Animated(k) || !tracks.InSegment(k) || tracks.cursor[k].nCount < 2) continue;
        if (leader < 0) {
            leader = k;
        } else if (tracks.cursor[k].nCount != tracks.cursor[leader].nCount) {
            continue;
        }
        shared |= 1u << k;
    }
    if (std::popcount(shared) >= 2) {
        const Track& track = node.*(kNodeTracks[leader].track);
        tracks.nShared = static_cast<uint8_t>(shared);
        tracks.nLeader = static_cast<uint8_t>(leader);
        tracks.fLeaderFirstTime = track.fFirstSampleTime;
        tracks.fLeaderPerSecond = track.fSamplesPerSecond;
        FindRows(tracks);
    }
    return tracks;
}

// Hands the cursors back to the node's tracks.
inline void StoreCursors(const LayerTracks& tracks, const Node& node) {
    for (int k = 0; k < kTrackCount; ++k) (node.*(kNodeTracks[k].track)).nSearchCursor = tracks.cursor[k].nCursor;
}

// Asks for the lines from track nRowFirst's sample `i` to track nRowLast's:
// row i of the tracks of shared times, when they lie time by time.
MOVA_ALWAYS_INLINE void PrefetchRow(const LayerTracks& tracks, size_t i) {
    const char* from = reinterpret_cast<const char*>(tracks.cursor[tracks.nRowFirst].Upper(i));
    const char* to = reinterpret_cast<const char*>(tracks.cursor[tracks.nRowLast].Upper(i) + 1);
    const size_t bytes = static_cast<size_t>(to - from);
    for (size_t at = 0; at < bytes; at += kCacheLineBytes) MOVA_PREFETCH(from + at);
    MOVA_PREFETCH(to - 1);
}

// Asks for the row after the one of sample `end`, which playback reads when
// it enters the next segment: a frame or more before it is read, and at the
// cost of a few instructions, so in every build.
MOVA_ALWAYS_INLINE void PrefetchNextRow(const LayerTracks& tracks, size_t end) {
    if (tracks.nRowFirst < kTrackCount && end + 1 < tracks.cursor[tracks.nLeader].nCount) PrefetchRow(tracks, end + 1);
}

// Asks for the samples the layer's tracks read at time `t`, so that the
// waits of several tracks overlap instead of following one another. The
// tracks of shared times are asked for the two samples of the segment the
// spacing of their samples puts `t` in (right in playback and after a seek
// alike): laid out time by time, the lines of the two rows that hold them
// (four or five for eight tracks), else each track's pair (which straddles
// two cache lines one time in four); the others with PrefetchSamples.
// Always inline, as PrefetchSamples is, or the call is dropped.
MOVA_ALWAYS_INLINE void PrefetchLayerSamples(const LayerTracks& tracks, float t) {
    uint32_t ask = tracks.nAscending & tracks.nAnimated;
    if (tracks.nShared && tracks.fLeaderPerSecond > 0) {
        const float position = (t - tracks.fLeaderFirstTime) * tracks.fLeaderPerSecond;
        if (position >= 0.0f && position + 1.0f < static_cast<float>(tracks.cursor[tracks.nLeader].nCount)) {
            const uint32_t lower = static_cast<uint32_t>(TruncToInt32(position));
            if (tracks.nRowFirst < kTrackCount) {
                PrefetchRow(tracks, lower);
                PrefetchRow(tracks, lower + 1);
            } else {
                for (uint32_t shared = tracks.nShared; shared != 0; shared &= shared - 1) {
                    const TrackCursor& pair = tracks.cursor[std::countr_zero(shared)];
                    MOVA_PREFETCH(&pair[lower]);
                    MOVA_PREFETCH(&pair[lower + 1]);
                }
            }
            ask &= ~static_cast<uint32_t>(tracks.nShared);
        }
    }
    for (; ask != 0; ask &= ask - 1) PrefetchSamples(tracks.cursor[std::countr_zero(ask)]);
}

}  // namespace mova
