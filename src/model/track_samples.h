// The samples of one track, as playback and the tools read them.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "model/types.h"

namespace mova {

// One sample of a "keyframes_serial" element.
struct SerialSample {
    float fTime = 0.0f;
    Vec3 vData;
};

// The most samples a track holds, and the farthest apart they lie (the
// tracks of up to 16 layers time by time, eight each: model/sample_arena.h).
// The frame's cursor of a track (animation/track_evaluation.h) keeps the
// count in 24 bits and the stride in the byte beside it, so that it is a
// pointer and two words: the loader
// refuses a longer track as a document too large for memory, and the
// editing calls throw. 2^24 samples play 77 hours at 60 a second.
inline constexpr size_t kMostTrackSamples = (size_t{1} << 24) - 1;
inline constexpr size_t kMostSampleStride = 128;

// Walks samples that lie `stride` apart: the samples of one track among
// those of a layer laid out time by time (model/sample_arena.h). It keeps a
// place, not a pointer, so that it never points past the samples it walks.
template <typename Sample>
class StridedSampleIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = SerialSample;
    using difference_type = std::ptrdiff_t;
    using pointer = Sample*;
    using reference = Sample&;

    StridedSampleIterator() = default;
    StridedSampleIterator(Sample* first, size_t stride, size_t place)
        : pFirst(first), nStride(stride), nPlace(place) {}

    Sample& operator*() const { return pFirst[nPlace * nStride]; }
    Sample* operator->() const { return &**this; }
    Sample& operator[](difference_type n) const { return *(*this + n); }
    StridedSampleIterator& operator++() { return ++nPlace, *this; }
    StridedSampleIterator operator++(int) { StridedSampleIterator was = *this; ++nPlace; return was; }
    StridedSampleIterator& operator--() { return --nPlace, *this; }
    StridedSampleIterator operator--(int) { StridedSampleIterator was = *this; --nPlace; return was; }
    StridedSampleIterator& operator+=(difference_type n) { return nPlace += static_cast<size_t>(n), *this; }
    StridedSampleIterator& operator-=(difference_type n) { return nPlace -= static_cast<size_t>(n), *this; }
    friend StridedSampleIterator operator+(StridedSampleIterator i, difference_type n) { return i += n; }
    friend StridedSampleIterator operator+(difference_type n, StridedSampleIterator i) { return i += n; }
    friend StridedSampleIterator operator-(StridedSampleIterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const StridedSampleIterator& a, const StridedSampleIterator& b) {
        return static_cast<difference_type>(a.nPlace) - static_cast<difference_type>(b.nPlace);
    }
    friend bool operator==(const StridedSampleIterator& a, const StridedSampleIterator& b) {
        return a.nPlace == b.nPlace;
    }
    friend auto operator<=>(const StridedSampleIterator& a, const StridedSampleIterator& b) {
        return a.nPlace <=> b.nPlace;
    }

private:
    Sample* pFirst = nullptr;
    size_t nStride = 1;
    size_t nPlace = 0;
};

// Samples to read, `stride` apart (element i at pData[i * nStride]): a
// track's, or any array of samples (stride 1).
struct SampleSpan {
    const SerialSample* pData = nullptr;
    size_t nSize = 0;
    size_t nStride = 1;

    SampleSpan() = default;
    SampleSpan(const SerialSample* data, size_t size, size_t stride = 1) : pData(data), nSize(size), nStride(stride) {}
    SampleSpan(std::span<const SerialSample> samples) : pData(samples.data()), nSize(samples.size()) {}
    SampleSpan(const std::vector<SerialSample>& samples) : pData(samples.data()), nSize(samples.size()) {}

    size_t size() const { return nSize; }
    bool empty() const { return nSize == 0; }
    const SerialSample& operator[](size_t i) const { return pData[i * nStride]; }
    StridedSampleIterator<const SerialSample> begin() const { return {pData, nStride, 0}; }
    StridedSampleIterator<const SerialSample> end() const { return {pData, nStride, nSize}; }
};

// A track's samples: a view into the sample arena of the composition the
// track was loaded with (model/sample_arena.h), which owns them, either
// together or `stride` apart among those of the layer's other tracks. A
// track built by hand (tools, tests, benchmarks) may instead hold samples of
// its own, together, through the editing calls at the end; those copy any
// samples the view saw into storage of the track's own first. Reading never
// asks which of the two it is.
class TrackSamples {
public:
    using iterator = StridedSampleIterator<SerialSample>;
    using const_iterator = StridedSampleIterator<const SerialSample>;

    TrackSamples() = default;
    TrackSamples(std::initializer_list<SerialSample> samples) { *this = samples; }
    TrackSamples(const TrackSamples&) = delete;
    TrackSamples& operator=(const TrackSamples&) = delete;
    TrackSamples(TrackSamples&& other) noexcept { *this = std::move(other); }
    TrackSamples& operator=(TrackSamples&& other) noexcept {
        if (this != &other) {
            pData = other.pData;
            nSize = other.nSize;
            nStride = other.nStride;
            pOwn = std::move(other.pOwn);
            other.pData = nullptr;
            other.nSize = 0;
            other.nStride = 1;
        }
        return *this;
    }

    // The first sample; the others follow stride() samples apart.
    SerialSample* data() { return pData; }
    const SerialSample* data() const { return pData; }
    size_t stride() const { return nStride; }
    size_t size() const { return nSize; }
    bool empty() const { return nSize == 0; }
    SerialSample& operator[](size_t i) { return pData[i * nStride]; }
    const SerialSample& operator[](size_t i) const { return pData[i * nStride]; }
    iterator begin() { return {pData, nStride, 0}; }
    iterator end() { return {pData, nStride, nSize}; }
    const_iterator begin() const { return {pData, nStride, 0}; }
    const_iterator end() const { return {pData, nStride, nSize}; }
    const SerialSample& front() const { return pData[0]; }
    const SerialSample& back() const { return (*this)[nSize - 1]; }
    operator SampleSpan() const { return {pData, nSize, nStride}; }

    // Sees `count` samples from `samples` on, `stride` apart, which someone
    // else owns; drops any samples of its own. At most kMostTrackSamples
    // samples, at most kMostSampleStride apart.
    void View(SerialSample* samples, size_t count, size_t stride = 1) {
        pOwn.reset();
        pData = samples;
        nSize = static_cast<uint32_t>(count);
        nStride = static_cast<uint32_t>(stride);
    }

    // Editing, into samples of the track's own.
    TrackSamples& operator=(std::initializer_list<SerialSample> samples) {
        Own(samples.size()).assign(samples);
        return Seen();
    }
    void push_back(const SerialSample& sample) {
        Own(size() + 1).push_back(sample);
        Seen();
    }
    void resize(size_t count) {
        Own(count).resize(count);
        Seen();
    }
    void clear() { View(nullptr, 0); }

private:
    // Samples of the track's own, about to hold `count`.
    std::vector<SerialSample>& Own(size_t count) {
        if (count > kMostTrackSamples) throw std::length_error("a track holds at most 2^24 - 1 samples");
        if (!pOwn) pOwn = std::make_unique<std::vector<SerialSample>>(begin(), end());
        return *pOwn;
    }
    TrackSamples& Seen() {
        pData = pOwn->data();
        nSize = static_cast<uint32_t>(pOwn->size());
        nStride = 1;
        return *this;
    }

    // Four bytes each, so that the view is no larger than a pointer and a
    // size.
    SerialSample* pData = nullptr;
    uint32_t nSize = 0;
    uint32_t nStride = 1;
    std::unique_ptr<std::vector<SerialSample>> pOwn;   // null while the samples are someone else's
};

}  // namespace mova
