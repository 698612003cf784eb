#include "model/keyframes.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#include "model/category.h"
#include "model/numeric.h"
#include "model/scan.h"

namespace mova {
namespace {

constexpr size_t kFullEntrySize = 16;    // time, x, y, z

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

void ParseSerial(DataFile& dataFile, SampleArena& arena, const xmlNode* frames, const char* dataAttribute,
                 Track& track, int componentSelector) {
    SerialSample working;
    const size_t frameCount = CountFrames(frames);
    SerialSample* room = frameCount > 0 ? arena.Reserve(track.vecSamples, frameCount) : nullptr;
    size_t written = 0;
    for (const xmlNode* child = frames; child; child = child->next) {
        if (IsElement(child, "expression")) {
            ElementText text(child);
            if (text) track.strExpression = text.get();
        } else if (IsElement(child, "frame")) {
            working.vData = Vec3{};
            ReadSampleFrame(child, componentSelector, working);
            room[written++] = working;
        }
    }
    if (frameCount > 0) arena.Commit(track.vecSamples, written);
    int32_t offset = 0;
    if (track.vecSamples.empty() && BlockOffset(dataAttribute, offset)) {
        ReadSampleBlock(dataFile, arena, offset, componentSelector, track);
    }
}

}  // namespace mova
