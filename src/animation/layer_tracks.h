// A layer's eight tracks as a frame reads them: where each track's samples
// are, where its last search ended, and the facts the fast path checks,
// packed together so that the walk reads them without the node record.
#pragma once

#include <cstdint>

#include "animation/track_evaluation.h"
#include "model/node.h"
#include "model/node_tracks.h"

namespace mova {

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
    TrackCursor cursor[kTrackCount];
    // Bit k stands for kNodeTracks[k].
    uint8_t nAnimated = 0;    // IsAnimated
    uint8_t nInSegment = 0;   // RemembersSegment
    uint8_t nAscending = 0;   // samples in order: their cursor is worth prefetching
    OrientationSegment orientation;   // of the orientation track's cursor

    bool Animated(int k) const { return (nAnimated >> k) & 1u; }
    bool InSegment(int k) const { return (nInSegment >> k) & 1u; }
};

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

// Hands the cursors back to the node's tracks.
inline void StoreCursors(const LayerTracks& tracks, const Node& node) {
    for (int k = 0; k < kTrackCount; ++k) (node.*(kNodeTracks[k].track)).nSearchCursor = tracks.cursor[k].nCursor;
}

// PrefetchSamples for each of the layer's tracks with samples in order.
inline void PrefetchLayerSamples(const LayerTracks& tracks) {
    for (int k = 0; k < kTrackCount; ++k) {
        if ((tracks.nAscending >> k) & 1u) PrefetchSamples(tracks.cursor[k]);
    }
}

}  // namespace mova
