// The samples of one track, as playback and the tools read them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "model/types.h"

namespace mova {

// One sample of a "keyframes_serial" element.
struct SerialSample {
    float fTime = 0.0f;
    Vec3 vData;
};

// A track's samples, contiguous: a view into the sample arena of the
// composition the track was loaded with (model/sample_arena.h), which owns
// them. A track built by hand (tools, tests, benchmarks) may instead hold
// samples of its own, through the editing calls at the end; those copy any
// samples the view saw into storage of the track's own first. Reading never
// asks which of the two it is.
class TrackSamples {
public:
    TrackSamples() = default;
    TrackSamples(std::initializer_list<SerialSample> samples) { *this = samples; }
    TrackSamples(const TrackSamples&) = delete;
    TrackSamples& operator=(const TrackSamples&) = delete;
    TrackSamples(TrackSamples&& other) noexcept { *this = std::move(other); }
    TrackSamples& operator=(TrackSamples&& other) noexcept {
        if (this != &other) {
            pData = other.pData;
            nSize = other.nSize;
            pOwn = std::move(other.pOwn);
            other.pData = nullptr;
            other.nSize = 0;
        }
        return *this;
    }

    SerialSample* data() { return pData; }
    const SerialSample* data() const { return pData; }
    size_t size() const { return nSize; }
    bool empty() const { return nSize == 0; }
    SerialSample& operator[](size_t i) { return pData[i]; }
    const SerialSample& operator[](size_t i) const { return pData[i]; }
    SerialSample* begin() { return pData; }
    SerialSample* end() { return pData + nSize; }
    const SerialSample* begin() const { return pData; }
    const SerialSample* end() const { return pData + nSize; }
    const SerialSample& front() const { return pData[0]; }
    const SerialSample& back() const { return pData[nSize - 1]; }

    // Sees `count` samples at `samples`, which someone else owns; drops any
    // samples of its own.
    void View(SerialSample* samples, size_t count) {
        pOwn.reset();
        pData = samples;
        nSize = count;
    }

    // Editing, into samples of the track's own.
    TrackSamples& operator=(std::initializer_list<SerialSample> samples) {
        Own().assign(samples);
        return Seen();
    }
    void push_back(const SerialSample& sample) {
        Own().push_back(sample);
        Seen();
    }
    void resize(size_t count) {
        Own().resize(count);
        Seen();
    }
    void clear() { View(nullptr, 0); }

private:
    std::vector<SerialSample>& Own() {
        if (!pOwn) pOwn = std::make_unique<std::vector<SerialSample>>(begin(), end());
        return *pOwn;
    }
    TrackSamples& Seen() {
        pData = pOwn->data();
        nSize = pOwn->size();
        return *this;
    }

    SerialSample* pData = nullptr;
    size_t nSize = 0;
    std::unique_ptr<std::vector<SerialSample>> pOwn;   // null while the samples are someone else's
};

}  // namespace mova
