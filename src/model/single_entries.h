// The side data file's single-component entries (eight bytes: a time and one
// value) and the samples they make (the time, the value in its component,
// zeros in the others): their times' order, checked on the entries as they
// arrived, and their spread into samples, wherever the samples go (the
// reader's stage, or their rows in the sample arena's blocks).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/data_file.h"
#include "model/numeric.h"
#include "model/track_samples.h"

// Four lanes at once where SSE2 has them (both x86 builds), one by one elsewhere.
#if defined(__SSE2__) && !defined(MOVA_SCALAR_QUADS)
#define MOVA_SAMPLE_QUADS 1
#include <emmintrin.h>
#else
#define MOVA_SAMPLE_QUADS 0
#endif

namespace mova {

constexpr size_t kFullEntrySize = 16;    // time, x, y, z
constexpr size_t kSingleEntrySize = 8;   // time, value

// On a little-endian machine a full entry's bytes are the sample itself, and
// a single entry's are a sample's time and one value.
static_assert(sizeof(SerialSample) == kFullEntrySize);
constexpr bool kEntriesAreSamples =
    std::endian::native == std::endian::little && std::numeric_limits<float>::is_iec559;

// Times that never decrease and a first and last one that are finite are all
// finite (a time that is not a number fails every comparison), so one
// comparison per sample decides what the sample search needs to know.
inline unsigned Falls(float earlier, float later) { return static_cast<unsigned>(!(later >= earlier)); }

#if MOVA_SAMPLE_QUADS

// The lanes of four successive times where one is below the time before it,
// or either is not a number; `before` holds the four times before them (its
// last lane is the one compared with the first of `times`).
inline __m128 FallingLanes(__m128 before, __m128 times) {
    const __m128 edge = _mm_shuffle_ps(before, times, _MM_SHUFFLE(0, 0, 3, 3));        // b3 b3 t0 t0
    const __m128 earlier = _mm_shuffle_ps(edge, times, _MM_SHUFFLE(2, 1, 2, 0));       // b3 t0 t1 t2
    return _mm_cmpnge_ps(times, earlier);
}

#endif

inline float EntryTime(const unsigned char* entries, size_t i) { return DataFloatAt(entries + i * kSingleEntrySize); }

// Whether the times of `count` single entries ascend (as the samples they
// make would be found to).
inline bool EntriesAscending(const unsigned char* entries, size_t count) {
    if (count == 0) return true;
    unsigned falls = 0;
    size_t i = 1;
#if MOVA_SAMPLE_QUADS
    if (kEntriesAreSamples) {
        const float* words = reinterpret_cast<const float*>(entries);
        __m128 before = _mm_load1_ps(words);
        __m128 fell = _mm_setzero_ps();
        size_t at = 0;
        for (; count - at >= 4; at += 4, words += 8) {
            const __m128 times = _mm_shuffle_ps(_mm_loadu_ps(words), _mm_loadu_ps(words + 4), _MM_SHUFFLE(2, 0, 2, 0));
            fell = _mm_or_ps(fell, FallingLanes(before, times));
            before = times;
        }
        falls = static_cast<unsigned>(_mm_movemask_ps(fell));
        i = at > 0 ? at : 1;
    }
#endif
    for (; i < count; ++i) falls |= Falls(EntryTime(entries, i - 1), EntryTime(entries, i));
    return falls == 0 && IsFinite(EntryTime(entries, 0)) && IsFinite(EntryTime(entries, count - 1));
}

namespace single_entries {

// The word of a sample that holds an entry's value.
constexpr int kValueX = 1, kValueY = 2, kValueZ = 3;

inline void StoreSample(SerialSample* to, const float (&words)[4]) { std::memcpy(static_cast<void*>(to), words, 16); }

// On a little-endian machine a sample is two eight-byte words: the entry and
// zeros (x), the time and the value (y), the time and the value moved up by
// four bytes (z).
template <int kWord>
inline void SpreadWords(const unsigned char* entry, SerialSample* to) {
    uint64_t word;
    std::memcpy(&word, entry, sizeof(word));
    constexpr uint64_t kTime = 0xffffffffu;
    const uint64_t words[2] = {kWord == kValueX ? word : word & kTime,
                               kWord == kValueX ? 0 : kWord == kValueY ? word >> 32 : word & ~kTime};
    std::memcpy(static_cast<void*>(to), words, sizeof(words));
}

// Elsewhere, the file's words one by one.
template <int kWord>
inline void SpreadValues(const unsigned char* entry, SerialSample* to) {
    const float time = DataFloatAt(entry), value = DataFloatAt(entry + 4);
    const float words[4] = {time, kWord == kValueX ? value : 0.0f, kWord == kValueY ? value : 0.0f,
                            kWord == kValueZ ? value : 0.0f};
    StoreSample(to, words);
}

#if MOVA_SAMPLE_QUADS

// Two entries (t0 v0 t1 v1) as two samples, by their bits: t v 0 0 (x),
// t 0 v 0 (y), t 0 0 v (z).
template <int kWord>
inline void SpreadPair(__m128 pair, SerialSample* first, SerialSample* second) {
    const __m128 zero = _mm_setzero_ps();
    __m128 a, b;
    if (kWord == kValueX) {
        a = _mm_movelh_ps(pair, zero);
        b = _mm_movehl_ps(zero, pair);
    } else if (kWord == kValueY) {
        a = _mm_unpacklo_ps(pair, zero);
        b = _mm_unpackhi_ps(pair, zero);
    } else {
        const __m128 ends = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, 0, -1));
        a = _mm_and_ps(_mm_shuffle_ps(pair, pair, _MM_SHUFFLE(1, 0, 0, 0)), ends);
        b = _mm_and_ps(_mm_shuffle_ps(pair, pair, _MM_SHUFFLE(3, 2, 2, 2)), ends);
    }
    _mm_storeu_ps(&first->fTime, a);
    _mm_storeu_ps(&second->fTime, b);
}

// A sample made the same way from the 16 bytes at a full entry or at a
// single one (the entry and the next): `keep` all ones for a full entry
// (they are the sample, `word` is zeros), the time's word for a single one,
// whose value `word` (ValueWordMask) then places.
inline __m128 MadeSample(__m128 read, __m128 keep, __m128 word) {
    return _mm_or_ps(_mm_and_ps(read, keep), _mm_and_ps(_mm_shuffle_ps(read, read, _MM_SHUFFLE(1, 1, 1, 1)), word));
}

inline __m128 ValueWordMask(int valueWord) {
    const int word = valueWord == kValueX || valueWord == kValueY ? valueWord : kValueZ;
    return _mm_castsi128_ps(_mm_setr_epi32(0, word == kValueX ? -1 : 0, word == kValueY ? -1 : 0, word == kValueZ ? -1 : 0));
}

#endif

template <int kWord>
inline void SpreadAs(const unsigned char* entries, size_t count, SerialSample* to, size_t stride) {
    size_t i = 0;
    if (kEntriesAreSamples) {
#if MOVA_SAMPLE_QUADS
        for (; count - i >= 2; i += 2, entries += 2 * kSingleEntrySize, to += 2 * stride) {
            SpreadPair<kWord>(_mm_loadu_ps(reinterpret_cast<const float*>(entries)), to, to + stride);
        }
#endif
        for (; i < count; ++i, entries += kSingleEntrySize, to += stride) SpreadWords<kWord>(entries, to);
    } else {
        for (; i < count; ++i, entries += kSingleEntrySize, to += stride) SpreadValues<kWord>(entries, to);
    }
}

}  // namespace single_entries

// Spreads `count` single entries whose value goes to the sample's word
// `valueWord` (1 for x, 2 for y, any other for z) into samples, sample i at to[i * stride]. Each entry (each pair
// of them) is read before its samples are written, so the samples may lie
// where the entries began: entries read into the upper half of the room for
// `count` samples or more spread into that room from its front, the sample
// written never reaching an entry not yet read (sample i ends at byte
// 16 i + 16, entry i + 1 starts at 8 room + 8 i + 8).
inline void SpreadEntries(const unsigned char* entries, size_t count, int valueWord, SerialSample* to,
                          size_t stride) {
    using namespace single_entries;
    if (valueWord == kValueX) {
        SpreadAs<kValueX>(entries, count, to, stride);
    } else if (valueWord == kValueY) {
        SpreadAs<kValueY>(entries, count, to, stride);
    } else {
        SpreadAs<kValueZ>(entries, count, to, stride);
    }
}

}  // namespace mova
