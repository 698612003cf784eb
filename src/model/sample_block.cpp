#include "model/sample_block.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/node_tracks.h"
#include "model/numeric.h"
#include "model/sample_rate.h"

// Four lanes at once where SSE2 has them (both x86 builds), one by one elsewhere.
#if defined(__SSE2__) && !defined(MOVA_SCALAR_QUADS)
#define MOVA_SAMPLE_QUADS 1
#include <emmintrin.h>
#else
#define MOVA_SAMPLE_QUADS 0
#endif

namespace mova {
namespace {

constexpr size_t kFullEntrySize = 16;    // time, x, y, z
constexpr size_t kSingleEntrySize = 8;   // time, value

// On a little-endian machine a full entry's bytes are the sample itself, so
// the host's read is the whole copy.
static_assert(sizeof(SerialSample) == kFullEntrySize);
constexpr bool kEntriesAreSamples =
    std::endian::native == std::endian::little && std::numeric_limits<float>::is_iec559;

// Times that never decrease and a first and last one that are finite are all
// finite (a time that is not a number fails every comparison), so one
// comparison per sample decides what the sample search needs to know. Each
// block is checked as it is spread, or right after it arrived, while it is
// still in the cache.
inline unsigned Falls(const SerialSample& earlier, const SerialSample& later) {
    return static_cast<unsigned>(!(later.fTime >= earlier.fTime));
}

// The check's end: the pairs from sample `from` on (those before were
// compared already, `falls` non-zero when one fell), and the first and last
// times.
bool AscendingFrom(const SerialSample* samples, size_t count, size_t from, unsigned falls) {
    if (count == 0) return true;
    for (size_t i = from > 0 ? from : 1; i < count; ++i) falls |= Falls(samples[i - 1], samples[i]);
    return falls == 0 && IsFinite(samples[0].fTime) && IsFinite(samples[count - 1].fTime);
}

#if MOVA_SAMPLE_QUADS

// The lanes of four successive times where one is below the time before it,
// or either is not a number; `before` holds the four times before them (its
// last lane is the one compared with the first of `times`).
inline __m128 FallingLanes(__m128 before, __m128 times) {
    const __m128 edge = _mm_shuffle_ps(before, times, _MM_SHUFFLE(0, 0, 3, 3));        // b3 b3 t0 t0
    const __m128 earlier = _mm_shuffle_ps(edge, times, _MM_SHUFFLE(2, 1, 2, 0));       // b3 t0 t1 t2
    return _mm_cmpnge_ps(times, earlier);
}

// Four samples' times a step: they lie one in every four floats.
bool TimesAscending(const SerialSample* samples, size_t count) {
    if (count == 0) return true;
    const float* words = &samples[0].fTime;
    __m128 before = _mm_load1_ps(words);
    __m128 falls = _mm_setzero_ps();
    size_t i = 0;
    for (; count - i >= 4; i += 4, words += 16) {
        const __m128 low = _mm_shuffle_ps(_mm_loadu_ps(words), _mm_loadu_ps(words + 4), 0);    // t0 t0 t1 t1
        const __m128 high = _mm_shuffle_ps(_mm_loadu_ps(words + 8), _mm_loadu_ps(words + 12), 0);
        const __m128 times = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
        falls = _mm_or_ps(falls, FallingLanes(before, times));
        before = times;
    }
    return AscendingFrom(samples, count, i, static_cast<unsigned>(_mm_movemask_ps(falls)));
}

#else

bool TimesAscending(const SerialSample* samples, size_t count) { return AscendingFrom(samples, count, 1, 0); }

#endif

// Full entries as the file's words, where they are not already samples.
void DecodeFullEntries(SerialSample* samples, size_t count) {
    auto* bytes = reinterpret_cast<const unsigned char*>(samples);
    for (size_t i = 0; i < count; ++i, bytes += kFullEntrySize) {
        const SerialSample sample{DataFloatAt(bytes),
                                  {DataFloatAt(bytes + 4), DataFloatAt(bytes + 8), DataFloatAt(bytes + 12)}};
        samples[i] = sample;
    }
}

// Spreads single entries `from` to `count`, read into the upper half of the
// room for `room` samples, into whole samples from the front: the sample
// written never reaches an entry not yet read (sample i ends at byte
// 16 i + 16, entry i + 1 starts at 8 room + 8 i + 8). `spread` makes a
// sample from an entry's eight bytes; the component is chosen once per block.
template <typename Spread>
void SpreadEntries(SerialSample* samples, size_t room, size_t from, size_t count, Spread spread) {
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(samples) + (room + from) * kSingleEntrySize;
    unsigned char* sample = reinterpret_cast<unsigned char*>(samples + from);
    for (size_t i = from; i < count; ++i, entry += kSingleEntrySize, sample += kFullEntrySize) spread(entry, sample);
}

// On a little-endian machine an entry's eight bytes are its time and value
// as they lie in a sample, so a sample is two eight-byte stores: the entry
// and zeros (x), the time and the value (y), the time and the value moved up
// by four bytes (z).
template <int kComponent>
void SpreadWords(const unsigned char* entry, unsigned char* sample) {
    uint64_t word;
    std::memcpy(&word, entry, sizeof(word));
    constexpr uint64_t kTime = 0xffffffffu;
    const uint64_t low = kComponent == kComponentX ? word : word & kTime;
    const uint64_t high = kComponent == kComponentX ? 0 : kComponent == kComponentY ? word >> 32 : word & ~kTime;
    std::memcpy(sample, &low, sizeof(low));
    std::memcpy(sample + 8, &high, sizeof(high));
}

// Elsewhere, the file's words one by one.
template <int kComponent>
void SpreadValues(const unsigned char* entry, unsigned char* sample) {
    const float time = DataFloatAt(entry), value = DataFloatAt(entry + 4);
    const float words[4] = {time, kComponent == kComponentX ? value : 0.0f, kComponent == kComponentY ? value : 0.0f,
                            kComponent == kComponentZ ? value : 0.0f};
    std::memcpy(sample, words, sizeof(words));
}

#if MOVA_SAMPLE_QUADS

// Two entries (t0 v0 t1 v1) as two samples, by their bits: t v 0 0 (x),
// t 0 v 0 (y), t 0 0 v (z).
template <int kComponent>
inline void SpreadPair(__m128 pair, unsigned char* sample) {
    const __m128 zero = _mm_setzero_ps();
    __m128 first, second;
    if (kComponent == kComponentX) {
        first = _mm_movelh_ps(pair, zero);
        second = _mm_movehl_ps(zero, pair);
    } else if (kComponent == kComponentY) {
        first = _mm_unpacklo_ps(pair, zero);
        second = _mm_unpackhi_ps(pair, zero);
    } else {
        const __m128 ends = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, 0, -1));
        first = _mm_and_ps(_mm_shuffle_ps(pair, pair, _MM_SHUFFLE(1, 0, 0, 0)), ends);
        second = _mm_and_ps(_mm_shuffle_ps(pair, pair, _MM_SHUFFLE(3, 2, 2, 2)), ends);
    }
    _mm_storeu_ps(reinterpret_cast<float*>(sample), first);
    _mm_storeu_ps(reinterpret_cast<float*>(sample + kFullEntrySize), second);
}

// Four entries a step, their times checked on the way: both of the step's
// loads come before its stores, which end where the entry after the four
// begins at the latest (16 i + 64 <= 8 room + 8 i + 32 while i + 4 <= room).
// Answers how many were spread, and in `falls` whether a time fell.
template <int kComponent>
size_t SpreadQuads(SerialSample* samples, size_t room, size_t count, unsigned& falls) {
    falls = 0;
    if (count < 4) return 0;
    const float* entry = reinterpret_cast<const float*>(samples) + room * 2;
    unsigned char* sample = reinterpret_cast<unsigned char*>(samples);
    __m128 before = _mm_load1_ps(entry);
    __m128 fell = _mm_setzero_ps();
    size_t i = 0;
    for (; count - i >= 4; i += 4, entry += 8, sample += 4 * kFullEntrySize) {
        const __m128 low = _mm_loadu_ps(entry), high = _mm_loadu_ps(entry + 4);
        const __m128 times = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
        fell = _mm_or_ps(fell, FallingLanes(before, times));
        before = times;
        SpreadPair<kComponent>(low, sample);
        SpreadPair<kComponent>(high, sample + 2 * kFullEntrySize);
    }
    falls = static_cast<unsigned>(_mm_movemask_ps(fell));
    return i;
}

#endif

// Answers whether the spread samples' times ascend.
template <int kComponent>
bool SpreadComponent(SerialSample* samples, size_t room, size_t count) {
    size_t spread = 0;
    unsigned falls = 0;
    if (kEntriesAreSamples) {
#if MOVA_SAMPLE_QUADS
        spread = SpreadQuads<kComponent>(samples, room, count, falls);
#endif
        SpreadEntries(samples, room, spread, count, SpreadWords<kComponent>);
    } else {
        SpreadEntries(samples, room, 0, count, SpreadValues<kComponent>);
    }
    return AscendingFrom(samples, count, spread, falls);
}

bool SpreadSingleEntries(SerialSample* samples, size_t room, size_t count, int componentSelector) {
    if (componentSelector == kComponentX) return SpreadComponent<kComponentX>(samples, room, count);
    if (componentSelector == kComponentY) return SpreadComponent<kComponentY>(samples, room, count);
    return SpreadComponent<kComponentZ>(samples, room, count);
}

}  // namespace

size_t DataEntrySize(bool serial, int componentSelector) {
    return !serial || componentSelector == kAllComponents ? kFullEntrySize : kSingleEntrySize;
}

void ReadSampleBlock(DataFile& dataFile, SampleArena& arena, int32_t offset, int componentSelector, Track& track) {
    const size_t entrySize = DataEntrySize(true, componentSelector);
    const size_t entries = ReadDataBlockCount(dataFile, offset, entrySize);
    if (entries == 0) return;
    const size_t first = track.vecSamples.size();
    SerialSample* samples = arena.Reserve(track.vecSamples, entries);
    const bool full = entrySize == kFullEntrySize;
    unsigned char* target = reinterpret_cast<unsigned char*>(samples) + (full ? 0 : entries * kSingleEntrySize);
    const size_t delivered = ReadDataBytes(dataFile, int64_t{offset} + 4, target, entries * entrySize) / entrySize;
    if (full && !kEntriesAreSamples) DecodeFullEntries(samples, delivered);
    const bool ascending = full ? TimesAscending(samples, delivered)
                                : SpreadSingleEntries(samples, entries, delivered, componentSelector);
    arena.Commit(track.vecSamples, delivered);
    // Only a block read into an empty track makes a prefix; what an element
    // added before it is checked when the search is prepared. The search's
    // hints are taken here too, from times still in the cache.
    if (first == 0 && delivered > 0 && ascending && delivered <= std::numeric_limits<uint32_t>::max()) {
        track.nAscendingPrefix = static_cast<uint32_t>(delivered);
        const SampleRate rate = SampleRateOf(delivered, samples[0].fTime, samples[delivered - 1].fTime);
        track.fFirstSampleTime = rate.fFirstTime;
        track.fSamplesPerSecond = rate.fPerSecond;
    }
}

}  // namespace mova
