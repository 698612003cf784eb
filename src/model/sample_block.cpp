#include "model/sample_block.h"

#include <bit>
#include <cstddef>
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
// block is checked right after it arrived, while it is still in the cache.
bool TimesAscending(const SerialSample* samples, size_t count) {
    if (count == 0) return true;
    unsigned out = 0;
    for (size_t i = 1; i < count; ++i) out |= static_cast<unsigned>(!(samples[i].fTime >= samples[i - 1].fTime));
    return out == 0 && IsFinite(samples[0].fTime) && IsFinite(samples[count - 1].fTime);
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
// entry i + 1 starts at 8 room + 8 i + 8). Answers whether their times
// ascend, checked on the way. The component is chosen once per block.
template <typename MakeSample>
bool SpreadEntries(SerialSample* samples, size_t room, size_t count, MakeSample make) {
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(samples) + room * kSingleEntrySize;
    float previous = -std::numeric_limits<float>::infinity();
    unsigned out = 0;
    for (size_t i = 0; i < count; ++i, entry += kSingleEntrySize) {
        const float time = DataFloatAt(entry);
        const float value = DataFloatAt(entry + 4);
        out |= static_cast<unsigned>(!(time >= previous));
        previous = time;
        samples[i] = make(time, value);
    }
    return out == 0 && (count == 0 || (IsFinite(samples[0].fTime) && IsFinite(previous)));
}

bool SpreadSingleEntries(SerialSample* samples, size_t room, size_t count, int componentSelector) {
    if (componentSelector == kComponentX) {
        return SpreadEntries(samples, room, count, [](float t, float v) { return SerialSample{t, {v, 0.0f, 0.0f}}; });
    }
    if (componentSelector == kComponentY) {
        return SpreadEntries(samples, room, count, [](float t, float v) { return SerialSample{t, {0.0f, v, 0.0f}}; });
    }
    return SpreadEntries(samples, room, count, [](float t, float v) { return SerialSample{t, {0.0f, 0.0f, v}}; });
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
    bool ascending = false;
    if (full) {
        if (!kEntriesAreSamples) DecodeFullEntries(samples, delivered);
        ascending = TimesAscending(samples, delivered);
    } else {
        ascending = SpreadSingleEntries(samples, entries, delivered, componentSelector);
    }
    arena.Commit(track.vecSamples, delivered);
    // Only a block read into an empty track makes a prefix; what an element
    // added before it is checked when the search is prepared.
    if (first == 0 && ascending && delivered <= std::numeric_limits<uint32_t>::max()) {
        track.nAscendingPrefix = static_cast<uint32_t>(delivered);
    }
}

}  // namespace mova
