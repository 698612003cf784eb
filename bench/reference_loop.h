// The plain reference loop: the per-layer work of a frame (sample the tracks,
// form the rotation, the local and world matrices, the drawing matrix and
// the opacity, queue a draw record, order the 3D records by depth) over
// struct-of-arrays storage, written for speed and not for the player's exact
// results. The frame benchmarks report the player's time as a ratio to it.
//
// It is built from the same DocumentShape as the generator's document, with
// the same layers, links, 3D layers, samples and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "generator.h"

namespace mova::bench {

// Storage for the loop's samples on the pages the player's sample arena
// asks for: blocks of 2 MiB and more aligned to large pages and advised to
// take them. Without it, whether the samples land on large pages depends
// on what the process freed before (heap memory the player's arena once
// advised keeps the advice), and the loop's time with it.
template <typename T>
struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) {}
    T* allocate(size_t n);
    void deallocate(T* p, size_t n);
    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const { return true; }
};

class ReferenceLoop {
public:
    explicit ReferenceLoop(const DocumentShape& shape);

    // One frame at time t (seconds).
    void Frame(float t);
    // Something of every record, so that no work can be left out.
    float Checksum() const;
    int32_t Layers() const { return layers_; }

private:
    struct Track {
        bool animated = false;
        int components = 1;
        std::vector<float, LargePageAllocator<float>> times;    // layer-major: layer i's samples at i * samples
        std::vector<float, LargePageAllocator<float>> values;   // the same, `components` floats a sample
        std::vector<uint32_t> cursor;  // per layer: the segment the last frame ended on
    };
    struct Record {
        float matrix[16];
        float opacity;
        float depth;
    };

    // Track `category`'s value at t for layer `layer`, or `fallback` when it is not animated.
    void Sample(int category, int32_t layer, float t, float* out, const float* fallback);
    // The layer's world matrix from its local one and its parent's.
    const float* World(int32_t layer, const float* local);
    // A flat layer turned about z alone (the rotation from one sine and cosine).
    void FlatLayer(int32_t layer, float t);
    void TurnedFlatLayer(int32_t layer, float t);
    void SpatialLayer(int32_t layer, float t);
    void TurnedLocal(int32_t layer, float t, float* local, float* alpha);
    void BitmapRecord(const float* world, float alpha);
    // Asks for the segments `layer` read last, ahead of its turn.
    void Prefetch(int32_t layer) const;

    int32_t layers_ = 0;
    int32_t samples_ = 0;
    Track tracks_[8];
    std::vector<int32_t> parent_;   // -1: under the root
    std::vector<uint8_t> spatial_;
    bool turnedOffZ_ = false;       // the x or y angle or the orientation animated
    std::vector<float> world_;      // 16 floats a layer
    std::vector<float> staticPos_;  // 3 floats a layer
    std::vector<Record> records_;
    std::vector<uint64_t> depthKeys_;   // the 3D records': distance bits, record index
    int32_t recordCount_ = 0;
    int32_t spatialCount_ = 0;
};

}  // namespace mova::bench
