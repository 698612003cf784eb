#include "model/sample_block.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/node_tracks.h"
#include "model/numeric.h"
#include "model/sample_rate.h"
#include "model/single_entries.h"

namespace mova {
namespace {

// A selector names the word a single entry's value goes to.
static_assert(kComponentX == single_entries::kValueX && kComponentY == single_entries::kValueY &&
              kComponentZ == single_entries::kValueZ);

// Each block's times are checked as it arrives, while it is still in the
// cache (model/single_entries.h says why one comparison a sample is enough).

// The check's end: the pairs from sample `from` on (those before were
// compared already, `falls` non-zero when one fell), and the first and last
// times.
bool AscendingFrom(const SerialSample* samples, size_t count, size_t from, unsigned falls) {
    if (count == 0) return true;
    for (size_t i = from > 0 ? from : 1; i < count; ++i) falls |= Falls(samples[i - 1].fTime, samples[i].fTime);
    return falls == 0 && IsFinite(samples[0].fTime) && IsFinite(samples[count - 1].fTime);
}

#if MOVA_SAMPLE_QUADS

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
    // Single entries are read into the upper half of the room, where they
    // can be spread into it from its front.
    unsigned char* target = reinterpret_cast<unsigned char*>(samples) + (full ? 0 : entries * kSingleEntrySize);
    const size_t delivered = ReadDataBytes(dataFile, int64_t{offset} + 4, target, entries * entrySize) / entrySize;
    if (full && !kEntriesAreSamples) DecodeFullEntries(samples, delivered);
    const bool ascending = full ? TimesAscending(samples, delivered) : EntriesAscending(target, delivered);
    if (full) {
        arena.Commit(track.vecSamples, delivered);
    } else if (first == 0) {
        // The arena spreads them as it places them: each is read once more.
        arena.CommitEntries(track.vecSamples, target, delivered, componentSelector);
    } else {
        SpreadEntries(target, delivered, componentSelector, samples, 1);
        arena.Commit(track.vecSamples, delivered);
    }
    // Only a block read into an empty track makes a prefix; what an element
    // added before it is checked when the search is prepared. The search's
    // hints are taken here too, from times still in the cache (a sample's
    // time is its entry's).
    if (first == 0 && delivered > 0 && ascending && delivered <= std::numeric_limits<uint32_t>::max()) {
        track.nAscendingPrefix = static_cast<uint32_t>(delivered);
        const float firstTime = full ? samples[0].fTime : EntryTime(target, 0);
        const float lastTime = full ? samples[delivered - 1].fTime : EntryTime(target, delivered - 1);
        const SampleRate rate = SampleRateOf(delivered, firstTime, lastTime);
        track.fFirstSampleTime = rate.fFirstTime;
        track.fSamplesPerSecond = rate.fPerSecond;
    }
}

}  // namespace mova
