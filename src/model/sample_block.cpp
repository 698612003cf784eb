#include "model/sample_block.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/node_tracks.h"
#include "model/numeric.h"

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
// block is checked right after it arrived (and was spread), while it is
// still in the cache, four comparisons a step, independent of one another.
inline unsigned Falls(const SerialSample& earlier, const SerialSample& later) {
    return static_cast<unsigned>(!(later.fTime >= earlier.fTime));
}

bool TimesAscending(const SerialSample* samples, size_t count) {
    if (count == 0) return true;
    const SerialSample* s = samples;
    const SerialSample* last = samples + (count - 1);
    unsigned out = 0;
    for (; last - s >= 4; s += 4) {
        out |= Falls(s[0], s[1]) | Falls(s[1], s[2]) | Falls(s[2], s[3]) | Falls(s[3], s[4]);
    }
    for (; s < last; ++s) out |= Falls(s[0], s[1]);
    return out == 0 && IsFinite(samples[0].fTime) && IsFinite(last->fTime);
}

// Full entries as the file's words, where they are not already samples.
void DecodeFullEntries(SerialSample* samples, size_t count) {
    auto* bytes = reinterpret_cast<const unsigned char*>(samples);
    for (size_t i = 0; i < count; ++i, bytes += kFullEntrySize) {
        const SerialSample sample{DataFloatAt(bytes),
                                  {DataFloatAt(bytes + 4), DataFloatAt(bytes + 8), DataFloatAt(bytes + 12)}};
        samples[i] = sample;
    }
}

// Spreads `count` single entries, read into the upper half of the room for
// `room` samples, into whole samples from the front: the sample written
// never reaches an entry not yet read (sample i ends at byte 16 i + 16,
// entry i + 1 starts at 8 room + 8 i + 8). `spread` makes a sample from an
// entry's eight bytes; the component is chosen once per block.
template <typename Spread>
void SpreadEntries(SerialSample* samples, size_t room, size_t count, Spread spread) {
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(samples) + room * kSingleEntrySize;
    unsigned char* sample = reinterpret_cast<unsigned char*>(samples);
    for (size_t i = 0; i < count; ++i, entry += kSingleEntrySize, sample += kFullEntrySize) spread(entry, sample);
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

template <int kComponent>
void SpreadComponent(SerialSample* samples, size_t room, size_t count) {
    if (kEntriesAreSamples) {
        SpreadEntries(samples, room, count, SpreadWords<kComponent>);
    } else {
        SpreadEntries(samples, room, count, SpreadValues<kComponent>);
    }
}

void SpreadSingleEntries(SerialSample* samples, size_t room, size_t count, int componentSelector) {
    if (componentSelector == kComponentX) {
        SpreadComponent<kComponentX>(samples, room, count);
    } else if (componentSelector == kComponentY) {
        SpreadComponent<kComponentY>(samples, room, count);
    } else {
        SpreadComponent<kComponentZ>(samples, room, count);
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
    unsigned char* target = reinterpret_cast<unsigned char*>(samples) + (full ? 0 : entries * kSingleEntrySize);
    const size_t delivered = ReadDataBytes(dataFile, int64_t{offset} + 4, target, entries * entrySize) / entrySize;
    if (!full) {
        SpreadSingleEntries(samples, entries, delivered, componentSelector);
    } else if (!kEntriesAreSamples) {
        DecodeFullEntries(samples, delivered);
    }
    const bool ascending = TimesAscending(samples, delivered);
    arena.Commit(track.vecSamples, delivered);
    // Only a block read into an empty track makes a prefix; what an element
    // added before it is checked when the search is prepared.
    if (first == 0 && ascending && delivered <= std::numeric_limits<uint32_t>::max()) {
        track.nAscendingPrefix = static_cast<uint32_t>(delivered);
    }
}

}  // namespace mova
