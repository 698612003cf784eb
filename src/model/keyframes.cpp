#include "model/keyframes.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>

#include "model/category.h"
#include "model/numeric.h"
#include "model/scan.h"

namespace mova {
namespace {

constexpr size_t kFullEntrySize = 16;    // time, x, y, z
constexpr size_t kSingleEntrySize = 8;   // time, value

// The block offset of a "data" attribute; false unless it holds two integers
// (the second is required but means nothing to playback).
bool BlockOffset(const char* dataAttribute, int32_t& offset) {
    int32_t unused = 0;
    return dataAttribute && ScanIntPair(dataAttribute, offset, unused) == 2;
}

struct FrameElement {
    const char* name;
    void (*read)(const char* text, Keyframe& key);
};

// What a "frame" of a "keyframes" element may hold; a "keyframes_serial"
// frame holds only the first two.
constexpr FrameElement kFrameElements[] = {
    {"time", [](const char* t, Keyframe& k) { ScanFloat(t, k.fTime); }},
    {"data", [](const char* t, Keyframe& k) { ScanVec3(t, k.vData); }},
    {"tan_in", [](const char* t, Keyframe& k) { ScanVec3(t, k.vTanIn); }},
    {"tan_out", [](const char* t, Keyframe& k) { ScanVec3(t, k.vTanOut); }},
    {"flags", [](const char* t, Keyframe& k) { ScanInt(t, k.nFlags); }},
    {"interpolation_in", [](const char* t, Keyframe& k) { ScanInt(t, k.nInterpolationIn); }},
    {"interpolation_out", [](const char* t, Keyframe& k) { ScanInt(t, k.nInterpolationOut); }},
};
constexpr size_t kSerialFrameElements = 2;

void ReadFrame(const xmlNode* frame, Keyframe& key) {
    for (const xmlNode* child = frame->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        ElementText text(child);
        if (!text) continue;
        for (const FrameElement& element : kFrameElements) {
            if (!IsElement(child, element.name)) continue;
            element.read(text.get(), key);
            break;
        }
    }
}

// The sampled value: all three components, or one with the other two at 0.
void ScanSampleData(const char* text, int componentSelector, Vec3& value) {
    switch (componentSelector) {
        case kComponentX:
            value.y = value.z = 0.0f;
            ScanFloat(text, value.x);
            break;
        case kComponentY:
            value.x = value.z = 0.0f;
            ScanFloat(text, value.y);
            break;
        case kComponentZ:
            value.x = value.y = 0.0f;
            ScanFloat(text, value.z);
            break;
        default:
            ScanVec3(text, value);
            break;
    }
}

void ReadSampleFrame(const xmlNode* frame, int componentSelector, SerialSample& sample) {
    for (const xmlNode* child = frame->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        ElementText text(child);
        if (!text) continue;
        if (IsElement(child, "time")) {
            ScanFloat(text.get(), sample.fTime);
        } else if (IsElement(child, "data")) {
            ScanSampleData(text.get(), componentSelector, sample.vData);
        }
    }
}

// Keyframes from a keyframe block carry no tangents, flags or interpolation.
void ReadKeyframeBlock(DataFile& dataFile, int32_t offset, std::vector<Keyframe>& keyframeList) {
    DataBlock block = ReadDataBlock(dataFile, offset, kFullEntrySize);
    keyframeList.reserve(keyframeList.size() + block.nCount);
    for (size_t i = 0; i < block.nCount; ++i) {
        const unsigned char* entry = block.pEntries + i * kFullEntrySize;
        Keyframe key;
        key.fTime = DataFloatAt(entry);
        key.vData = {DataFloatAt(entry + 4), DataFloatAt(entry + 8), DataFloatAt(entry + 12)};
        keyframeList.push_back(key);
    }
}

// The order of a block's times, checked while its samples are copied and
// the block is still in the cache, so that the sample search need not read
// a cold track again to know it: all finite and none below the one before
// (the first compares with minus infinity). Branchless: almost every block
// is in order.
class TimeOrder {
public:
    float Take(float time) {
        nOut |= static_cast<unsigned>(!IsFinite(time)) | static_cast<unsigned>(time < fPrevious);
        fPrevious = time;
        return time;
    }
    bool Ascending() const { return nOut == 0; }

private:
    float fPrevious = -std::numeric_limits<float>::infinity();
    unsigned nOut = 0;
};

// Each sample is built whole, in registers, and appended once; for
// one-component entries the component is chosen once per block.
template <size_t kEntrySize, typename MakeSample>
bool AppendEntries(const DataBlock& block, std::vector<SerialSample>& samples, MakeSample make) {
    TimeOrder order;
    samples.reserve(samples.size() + block.nCount);
    const unsigned char* entry = block.pEntries;
    for (size_t i = 0; i < block.nCount; ++i, entry += kEntrySize) {
        samples.push_back(make(order.Take(DataFloatAt(entry)), entry));
    }
    return order.Ascending();
}

bool AppendFullEntries(const DataBlock& block, std::vector<SerialSample>& samples) {
    return AppendEntries<kFullEntrySize>(block, samples, [](float t, const unsigned char* entry) {
        return SerialSample{t, {DataFloatAt(entry + 4), DataFloatAt(entry + 8), DataFloatAt(entry + 12)}};
    });
}

// One value into the selected component; the other two stay 0.
bool AppendSingleEntries(const DataBlock& block, int componentSelector, std::vector<SerialSample>& samples) {
    auto append = [&](auto make) {
        return AppendEntries<kSingleEntrySize>(block, samples, [&](float t, const unsigned char* entry) {
            return make(t, DataFloatAt(entry + 4));
        });
    };
    if (componentSelector == kComponentX) {
        return append([](float t, float v) { return SerialSample{t, {v, 0.0f, 0.0f}}; });
    }
    if (componentSelector == kComponentY) {
        return append([](float t, float v) { return SerialSample{t, {0.0f, v, 0.0f}}; });
    }
    return append([](float t, float v) { return SerialSample{t, {0.0f, 0.0f, v}}; });
}

void ReadSampleBlock(DataFile& dataFile, int32_t offset, int componentSelector, Track& track) {
    DataBlock block = ReadDataBlock(dataFile, offset, DataEntrySize(true, componentSelector));
    if (block.nCount == 0) return;
    std::vector<SerialSample>& samples = track.vecSamples;
    const size_t first = samples.size();
    const bool ascending = componentSelector == kAllComponents
                               ? AppendFullEntries(block, samples)
                               : AppendSingleEntries(block, componentSelector, samples);
    // Blocks are read only into empty tracks; what follows them is checked
    // when the search is prepared.
    if (first == 0 && ascending && block.nCount <= std::numeric_limits<uint32_t>::max()) {
        track.nAscendingPrefix = static_cast<uint32_t>(block.nCount);
    }
}

// The "frame" elements among `frames`, so that a list grows once, to its
// size, instead of doubling its way there.
size_t CountFrames(const xmlNode* frames) {
    size_t count = 0;
    for (const xmlNode* frame = frames; frame; frame = frame->next) {
        if (IsElement(frame, "frame")) ++count;
    }
    return count;
}

}  // namespace

size_t DataEntrySize(bool serial, int componentSelector) {
    return !serial || componentSelector == kAllComponents ? kFullEntrySize : kSingleEntrySize;
}

bool IsFrameElement(const char* name, bool serial) {
    if (!name) return false;
    const size_t known = serial ? kSerialFrameElements : std::size(kFrameElements);
    for (size_t i = 0; i < known; ++i) {
        if (std::strcmp(kFrameElements[i].name, name) == 0) return true;
    }
    return false;
}

void ParseKeyframes(DataFile& dataFile, const xmlNode* frames, const char* dataAttribute,
                    std::vector<Keyframe>& keyframeList) {
    // Time, flags and interpolation carry over from the previous frame of the
    // element when a frame leaves them out; values and tangents do not.
    Keyframe working;
    keyframeList.reserve(keyframeList.size() + CountFrames(frames));
    for (const xmlNode* frame = frames; frame; frame = frame->next) {
        if (!IsElement(frame, "frame")) continue;
        working.vData = working.vTanIn = working.vTanOut = Vec3{};
        ReadFrame(frame, working);
        keyframeList.push_back(working);
    }
    int32_t offset = 0;
    if (keyframeList.empty() && BlockOffset(dataAttribute, offset)) {
        ReadKeyframeBlock(dataFile, offset, keyframeList);
    }
}

void ParseSerial(DataFile& dataFile, const xmlNode* frames, const char* dataAttribute, Track& track,
                 int componentSelector) {
    SerialSample working;
    track.vecSamples.reserve(track.vecSamples.size() + CountFrames(frames));
    for (const xmlNode* child = frames; child; child = child->next) {
        if (IsElement(child, "expression")) {
            ElementText text(child);
            if (text) track.strExpression = text.get();
        } else if (IsElement(child, "frame")) {
            working.vData = Vec3{};
            ReadSampleFrame(child, componentSelector, working);
            track.vecSamples.push_back(working);
        }
    }
    int32_t offset = 0;
    if (track.vecSamples.empty() && BlockOffset(dataAttribute, offset)) {
        ReadSampleBlock(dataFile, offset, componentSelector, track);
    }
}

}  // namespace mova
