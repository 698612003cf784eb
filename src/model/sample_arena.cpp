#include "model/sample_arena.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <utility>

#include "platform/float_quad.h"
#include "platform/platform.h"
#include "platform/streaming_store.h"

namespace mova {
namespace {

// Blocks double from 16 KiB up to 2 MiB: a small composition holds little it
// does not use, a large one takes few allocations, and a track that leaves
// the rest of a block to the next one wastes at most its own size. Blocks of
// 2 MiB and more are aligned to large pages and ask for them where the
// system gives them on request: a large composition's samples fill fresh
// memory, and their page faults were most of its load. A block kept from an
// earlier load may be larger than asked; the arena then uses all of it.
constexpr size_t kFirstBlockSamples = 1024;
constexpr size_t kLargestBlockSamples = platform::kLargePageBytes / sizeof(SerialSample);
static_assert(kLeastRowsBlockBytes <= kLargestBlockSamples * sizeof(SerialSample));
// No more than a track may hold (model/track_samples.h): a longer one fails
// the load as too large for memory.
constexpr size_t kMostSamples = std::min<size_t>(PTRDIFF_MAX / sizeof(SerialSample), kMostTrackSamples);

// A node's tracks: the most that one time's row holds.
constexpr size_t kTracksPerNode = 8;

// The stage starts at the samples of a layer of eight tracks of 300.
constexpr size_t kFirstStageSamples = 4096;

// A sample with its three values divided by `divisor`: one division of its
// four lanes, the time's lane then put back as it was read.
inline FloatQuad DividedValues(const SerialSample& sample, FloatQuad divisor) {
    static_assert(sizeof(SerialSample) == 4 * sizeof(float));
    const FloatQuad read = LoadQuad(&sample.fTime);
    return WithFirstOf(read / divisor, read);
}

void DivideNow(TrackSamples& samples, float divisor) {
    const FloatQuad by = Splat(divisor);
    for (SerialSample& sample : samples) StoreQuad(&sample.fTime, DividedValues(sample, by));
}

}  // namespace

SampleArena::~SampleArena() {
    for (const ArenaBlock& block : vecBlocks) GiveBackArenaBlock(block);
}

bool SampleArena::IsStaged(const TrackSamples& samples) const {
    return std::find(vecStagedTracks.begin(), vecStagedTracks.end(), &samples) != vecStagedTracks.end();
}

// Room for `samples` in the stage, from its start; the staged views follow
// the stage when it moves.
void SampleArena::StageAtLeast(size_t samples) {
    if (samples <= vecStage.size()) return;
    std::vector<SerialSample> larger(std::max({samples, 2 * vecStage.size(), kFirstStageSamples}));
    if (nStaged > 0) std::memcpy(static_cast<void*>(larger.data()), vecStage.data(), nStaged * sizeof(SerialSample));
    for (TrackSamples* track : vecStagedTracks) {
        track->View(track->empty() ? nullptr : larger.data() + (track->data() - vecStage.data()), track->size());
    }
    vecStage = std::move(larger);
}

SerialSample* SampleArena::Reserve(TrackSamples& samples, size_t more) {
    // Samples added after a division are not divided by it.
    if (&samples == pDivided) DivideHeldBack();
    const size_t have = samples.size();
    if (more > kMostSamples - have) throw std::bad_alloc();
    const bool staged = IsStaged(samples);
    if (staged && have > 0 && samples.data() + have == vecStage.data() + nStaged) {
        StageAtLeast(nStaged + more);
        return samples.data() + have;
    }
    if (!staged) vecStagedTracks.reserve(vecStagedTracks.size() + 1);
    StageAtLeast(nStaged + have + more);
    SerialSample* moved = vecStage.data() + nStaged;
    std::copy(samples.begin(), samples.end(), moved);
    samples.View(moved, have);
    if (!staged) vecStagedTracks.push_back(&samples);
    nStaged += have;
    return moved + have;
}

void SampleArena::Commit(TrackSamples& samples, size_t written) {
    samples.View(samples.data(), samples.size() + written);
    nStaged += written;
}

void SampleArena::DivideValues(TrackSamples& samples, float divisor) {
    if (pDivided) DivideHeldBack();
    if (!samples.empty() && IsStaged(samples)) {
        pDivided = &samples;
        fDivisor = divisor;
        return;
    }
    DivideNow(samples, divisor);
}

void SampleArena::DivideHeldBack() {
    DivideNow(*pDivided, fDivisor);
    pDivided = nullptr;
}

void SampleArena::Place() {
    // In the order they were read (the order they lie in the stage; a node
    // has no more than eight tracks: by insertion), each track of a sample
    // count it shares with another placed with those, time by time.
    std::vector<TrackSamples*>& tracks = vecStagedTracks;
    bool placedGroup = false;
    for (size_t k = 1; k < tracks.size(); ++k) {
        for (size_t j = k; j > 0 && std::less<>()(tracks[j]->data(), tracks[j - 1]->data()); --j) {
            std::swap(tracks[j], tracks[j - 1]);
        }
    }
    for (size_t k = 0; k < tracks.size(); ++k) {
        if (!tracks[k]) continue;
        const size_t times = tracks[k]->size();
        vecGroup.assign(1, tracks[k]);
        for (size_t j = k + 1; times >= 2 && j < tracks.size() && vecGroup.size() < kTracksPerNode; ++j) {
            if (tracks[j] && tracks[j]->size() == times) {
                vecGroup.push_back(tracks[j]);
                tracks[j] = nullptr;
            }
        }
        if (vecGroup.size() >= 2) {
            // The node's first group only: a node whose tracks make two
            // groups keeps the block for the first, which its neighbours share.
            const bool first = !placedGroup;
            placedGroup = true;
            if (!first || !PlaceInRows(vecGroup.data(), vecGroup.size())) {
                PlaceByTime(vecGroup.data(), vecGroup.size());
            }
        } else {
            PlaceTogether(*tracks[k]);
        }
    }
    tracks.clear();
    nStaged = 0;
}

void SampleArena::ReleaseStage() {
    CloseRows(false);
    vecRowTracks = std::vector<TrackSamples*>();
    vecStage = std::vector<SerialSample>();
    vecGroup = std::vector<TrackSamples*>();
    vecStagedTracks = std::vector<TrackSamples*>();
}

SerialSample* SampleArena::Take(size_t samples) {
    // The open block of rows gives back its unused room first.
    if (samples > static_cast<size_t>(pEnd - pFree)) CloseRows(true);
    if (samples > static_cast<size_t>(pEnd - pFree)) StartBlock(samples);
    SerialSample* room = pFree;
    pFree += samples;
    return room;
}

void SampleArena::PlaceTogether(TrackSamples& samples) {
    if (&samples == pDivided) DivideHeldBack();
    const size_t count = samples.size();
    if (count == 0) {
        samples.View(nullptr, 0);
        return;
    }
    SerialSample* room = Take(count);
    std::memcpy(static_cast<void*>(room), samples.data(), count * sizeof(SerialSample));
    samples.View(room, count);
}

namespace {

// Sample `from` written around the cache to place kPlace of `row`; divided
// by `divisor` on the way when kPlace is kDivided, the place of the track
// whose division waits for the placing.
template <int kPlace, int kDivided>
inline void StreamPlace(SerialSample* row, const SerialSample* from, [[maybe_unused]] FloatQuad divisor) {
    if constexpr (kPlace == kDivided) {
        StreamQuad(row + kPlace, DividedValues(*from, divisor));
    } else {
        StreamSixteen(row + kPlace, from);
    }
}

// The rows of eight tracks of `times` samples each, track k's samples at
// tracks[k]: sample i of track k at row i (`stride` samples apart), place k
// of `to`. Written around
// the cache, a row at a time (a layer's eight tracks, most often,
// unrolled): the blocks' lines are cold (fresh pages, or kept from a load
// long past), and a plain store would wait for each to be fetched first.
// The loop waits on those stores, so the one division a row of a track
// whose values are divided (kDivided its place, -1 for none) adds next to
// nothing to it.
template <int kDivided>
void StreamRowsOfEight(const SerialSample* const* tracks, size_t times, SerialSample* to, size_t stride,
                       float divisor) {
    const FloatQuad by = Splat(divisor);
    const SerialSample *t0 = tracks[0], *t1 = tracks[1], *t2 = tracks[2], *t3 = tracks[3];
    const SerialSample *t4 = tracks[4], *t5 = tracks[5], *t6 = tracks[6], *t7 = tracks[7];
    for (size_t i = 0; i < times; ++i, to += stride) {
        StreamPlace<0, kDivided>(to, t0 + i, by);
        StreamPlace<1, kDivided>(to, t1 + i, by);
        StreamPlace<2, kDivided>(to, t2 + i, by);
        StreamPlace<3, kDivided>(to, t3 + i, by);
        StreamPlace<4, kDivided>(to, t4 + i, by);
        StreamPlace<5, kDivided>(to, t5 + i, by);
        StreamPlace<6, kDivided>(to, t6 + i, by);
        StreamPlace<7, kDivided>(to, t7 + i, by);
    }
}

// By the place of the divided track, plus one (none first).
using RowsOfEight = void (*)(const SerialSample* const*, size_t, SerialSample*, size_t, float);
constexpr RowsOfEight kRowsOfEight[] = {
    StreamRowsOfEight<-1>, StreamRowsOfEight<0>, StreamRowsOfEight<1>, StreamRowsOfEight<2>, StreamRowsOfEight<3>,
    StreamRowsOfEight<4>,  StreamRowsOfEight<5>, StreamRowsOfEight<6>, StreamRowsOfEight<7>,
};
static_assert(std::size(kRowsOfEight) == kTracksPerNode + 1);

void StreamRows(const SerialSample* const* tracks, size_t count, size_t times, SerialSample* to, size_t stride) {
    for (size_t i = 0; i < times; ++i, to += stride) {
        for (size_t k = 0; k < count; ++k) StreamSixteen(to + k, tracks[k] + i);
    }
}

}  // namespace

SampleArena::RowShape SampleArena::ShapeOf(TrackSamples* const* tracks, size_t count) {
    const TrackSamples& first = *tracks[0];
    return {count, first.size(), std::bit_cast<uint32_t>(first.front().fTime),
            std::bit_cast<uint32_t>(first.back().fTime)};
}

// Places the group of `count` tracks at `room`, a time's row `stride`
// samples apart.
void SampleArena::WriteGroup(TrackSamples* const* tracks, size_t count, SerialSample* room, size_t stride) {
    const size_t times = tracks[0]->size();
    const SerialSample* from[kTracksPerNode];
    int divided = -1;
    for (size_t k = 0; k < count; ++k) {
        from[k] = tracks[k]->data();
        if (tracks[k] == pDivided) divided = static_cast<int>(k);
    }
    const bool rowsOfEight = count == kTracksPerNode && CanStreamTo(room);
    if (divided >= 0 && !rowsOfEight) {
        DivideHeldBack();
        divided = -1;
    }
    if (rowsOfEight) {
        kRowsOfEight[static_cast<size_t>(divided + 1)](from, times, room, stride, fDivisor);
        if (divided >= 0) pDivided = nullptr;
        StreamFence();
    } else if (!CanStreamTo(room)) {
        for (size_t i = 0; i < times; ++i) {
            for (size_t k = 0; k < count; ++k) room[i * stride + k] = from[k][i];
        }
    } else {
        StreamRows(from, count, times, room, stride);
        StreamFence();
    }
    for (size_t k = 0; k < count; ++k) tracks[k]->View(room + k, times, stride);
}

void SampleArena::PlaceByTime(TrackSamples* const* tracks, size_t count) {
    static_assert(sizeof(SerialSample) == 16);
    const size_t times = tracks[0]->size();
    // Tracks that fit what is left of the block go there each on its own,
    // the others time by time into the next block: a block leaves at most a
    // track's samples unused, not a layer's.
    if (count * times > static_cast<size_t>(pEnd - pFree)) CloseRows(true);
    if (count * times > static_cast<size_t>(pEnd - pFree)) {
        for (; count > 0 && times <= static_cast<size_t>(pEnd - pFree); --count) PlaceTogether(**tracks++);
        if (count == 1) PlaceTogether(**tracks);
        if (count <= 1) return;
    }
    WriteGroup(tracks, count, Take(count * times), count);
}

// The group goes into the next column of the open block of rows when it is
// of the block's shape. Otherwise the block is closed, and one is opened
// when the group is of the shape of the last node's first group (a run of
// them, whose first stays on its own: a node unlike its neighbours costs
// no packing) and it fits what is left of the newest block, one of at least
// kLeastRowsBlockBytes. False when the group is not in a block.
bool SampleArena::PlaceInRows(TrackSamples* const* tracks, size_t count) {
    const RowShape shape = ShapeOf(tracks, count);
    const bool run = shape == lastShape;
    lastShape = shape;
    if (nRowColumns > 0 && (nRowColumns == nRowCapacity || !(shape == rowShape))) CloseRows(true);
    if (nRowColumns == 0) {
        if (!run) return false;
        if (count * shape.nTimes > static_cast<size_t>(pEnd - pFree)) return false;
        if (vecBlocks.back().nBytes < kLeastRowsBlockBytes) return false;
        OpenRows(shape);
    }
    WriteGroup(tracks, count, pRows + nRowColumns * count, nRowCapacity * count);
    ++nRowColumns;
    for (size_t k = 0; k < count; ++k) vecRowTracks.push_back(tracks[k]);
    return true;
}

// A block of rows for groups of `shape` (of which one fits what is left of
// the newest block): as many as fit, at most kMostRowColumns, and no
// farther apart than a view's stride allows.
void SampleArena::OpenRows(const RowShape& shape) {
    // So that placing a group never allocates.
    vecRowTracks.reserve(kMostRowColumns * kTracksPerNode);
    vecRowTracks.clear();
    rowShape = shape;
    const size_t column = shape.nWidth * shape.nTimes;
    const size_t fit = static_cast<size_t>(pEnd - pFree) / column;
    nRowCapacity = std::min({kMostRowColumns, kMostSampleStride / shape.nWidth, fit});
    pEnd -= nRowCapacity * column;
    pRows = pEnd;
    nRowColumns = 0;
}

// Closes the open block of rows, if any. With `giveBack`, one closed with
// fewer groups than it had room for is packed to its own width: each row
// moved towards the block's end, so that the room given back lies right
// above the newest block's free space. A row's new place is never below its
// old one (row i moves (capacity - columns) * width * (times - i) samples
// up), so moving the last row first never overwrites a row still to be
// moved. Without, the rows stay where they are: at the end of the read, or
// when the newest block is left, nothing would take that room, and the
// move would cost the load a copy of the block's samples for nothing.
void SampleArena::CloseRows(bool giveBack) {
    const size_t columns = nRowColumns, capacity = nRowCapacity;
    nRowColumns = 0;
    if (columns == 0 || columns == capacity || !giveBack) return;
    const size_t times = rowShape.nTimes;
    const size_t was = capacity * rowShape.nWidth, now = columns * rowShape.nWidth;
    SerialSample* packed = pRows + (capacity - columns) * rowShape.nWidth * times;
    for (size_t i = times; i > 0; --i) {
        std::memmove(static_cast<void*>(packed + (i - 1) * now), pRows + (i - 1) * was, now * sizeof(SerialSample));
    }
    // The block's tracks keep their place in the row. A track read into
    // again since (a parent's element after its children's) sees the
    // stage, or another block, and is left as it is.
    const uintptr_t first = reinterpret_cast<uintptr_t>(pRows);
    for (TrackSamples* track : vecRowTracks) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(track->data());
        if (track->stride() != was || track->size() != times || at < first || at - first >= now * sizeof(SerialSample)) {
            continue;
        }
        track->View(packed + (at - first) / sizeof(SerialSample), times, now);
    }
    pEnd = packed;
}

void SampleArena::StartBlock(size_t atLeast) {
    // The open block of rows lies in the block being left.
    CloseRows(false);
    // Up to a power of two, so that blocks asked for a layer's tracks at once
    // keep doubling through the sizes they would have taken a track at a time.
    const size_t asked = atLeast <= kLargestBlockSamples ? std::bit_ceil(atLeast) : atLeast;
    const size_t samples = std::max(std::clamp(nHeldSamples, kFirstBlockSamples, kLargestBlockSamples), asked);
    vecBlocks.reserve(vecBlocks.size() + 1);   // so that the block, once had, is never lost
    const ArenaBlock block = TakeArenaBlock(samples * sizeof(SerialSample));
    vecBlocks.push_back(block);
    const size_t held = block.nBytes / sizeof(SerialSample);
    pFree = reinterpret_cast<SerialSample*>(block.pBytes);
    pEnd = pFree + held;
    nHeldSamples += held;
}

}  // namespace mova
