/*
 * Computes a frame's layer transforms and draw records from flat arrays that the constructor fills
 * once from a DocumentShape. Frame walks the layers by index: each samples its tracks, builds a
 * local matrix, combines it with its parent's world matrix and may queue a record. Parents have
 * lower indexes than their children, so a parent's matrix is ready when a child reads it. The
 * track cursors carry over from frame to frame to make sampling cheap, while the record and depth
 * key counts start again at zero. Checksum reads what the last Frame left.
 */
#include "reference_loop.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/compiler.h"
#include "platform/platform.h"

namespace mova::bench {

template <typename T>
T* LargePageAllocator<T>::allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    // The test is on bytes, not elements, and deallocate repeats it to learn which form of
    // operator new made the block.
    if (bytes < platform::kLargePageBytes || !platform::LargePagesOnRequest()) {
        return static_cast<T*>(::operator new(bytes));
    }
    void* block = ::operator new(bytes, std::align_val_t{platform::kLargePageBytes});
    platform::AdviseLargePages(block, bytes);
    return static_cast<T*>(block);
}

// Memory from the aligned operator new must go back through the aligned delete. This holds because
// a vector returns the same n it asked for, and it needs LargePagesOnRequest to answer the same
// both times.
template <typename T>
void LargePageAllocator<T>::deallocate(T* p, size_t n) {
    if (n * sizeof(T) < platform::kLargePageBytes || !platform::LargePagesOnRequest()) {
        ::operator delete(p);
    } else {
        ::operator delete(p, std::align_val_t{platform::kLargePageBytes});
    }
}

// The member bodies live in this source file, so another element type needs its own instantiation
// here to link.
template struct LargePageAllocator<float>;

namespace {

constexpr float kRadians = 0.017453292f;
// The values index tracks_ and are also passed to the generator's CategoryComponents, SampleValue
// and kTrackBit, so their order must agree with the generator's.
enum Category { kPos, kRotate, kRotateX, kRotateY, kScale, kAnchor, kOrientation, kAlpha };

// Ids count from 1, and 1 to 4 sit directly under the root. Id 22 goes to 21 / 4 = 5, then to 4 /
// 4 = 1.
int32_t TopAncestor(int32_t id) {
    while (id > 4) id = (id - 1) / 4;
    return id;
}

struct Quat {
    float x, y, z, w;
};

// Turns about z first, then x, then y, with angles in radians. The result has unit length, which
// the matrix in TurnedLocal relies on.
Quat FromAngles(float yaw, float pitch, float roll) {
    float sy = std::sin(yaw / 2), cy = std::cos(yaw / 2);
    float sp = std::sin(pitch / 2), cp = std::cos(pitch / 2);
    float sr = std::sin(roll / 2), cr = std::cos(roll / 2);
    return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}

Quat Product(const Quat& a, const Quat& b) {   // a first, then b
    return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
            b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

// out = a · b for affine row-vector matrices (the fourth column 0 0 0 1).
void MultiplyAffine(const float* a, const float* b, float* out) {
    // Row 3 is the translation, so it alone adds b's. out must not overlap a or b, which are still
    // read after the first writes.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            out[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] +
                             (i == 3 ? b[12 + j] : 0.0f);
        }
        out[i * 4 + 3] = i == 3 ? 1.0f : 0.0f;
    }
}

// The static values of the generator's layers.
constexpr float kCentre[3] = {32, 32, 0}, kUnit[3] = {1, 1, 1}, kZero[3] = {0, 0, 0}, kOpaque[1] = {100};

}  // namespace

ReferenceLoop::ReferenceLoop(const DocumentShape& shape)
    : layers_(shape.nLayers), samples_(shape.bAnimated ? shape.nSamplesPerTrack : 0) {
    const auto n = static_cast<size_t>(layers_);
    for (int c = 0; c < 8; ++c) {
        Track& track = tracks_[c];
        track.animated = shape.bAnimated && samples_ > 0 && c < shape.nTracks &&
                         (shape.nTrackMask & kTrackBit(c));
        track.components = CategoryComponents(static_cast<uint32_t>(c));
        if (!track.animated) continue;
        track.cursor.assign(n, 0);
        track.times.reserve(n * static_cast<size_t>(samples_));
        track.values.reserve(n * static_cast<size_t>(samples_) * static_cast<size_t>(track.components));
        // Generator ids start at 1 but storage starts at 0: with 300 samples, sample 5 of layer id
        // 3 lands at 2 * 300 + 5 = 605.
        for (int32_t layer = 1; layer <= layers_; ++layer) {
            for (int32_t s = 0; s < samples_; ++s) {
                track.times.push_back(SampleTime(shape, s));
                for (int k = 0; k < track.components; ++k) {
                    float v = SampleValue(static_cast<uint32_t>(layer), static_cast<uint32_t>(c),
                                          static_cast<uint32_t>(s), static_cast<uint32_t>(k));
                    // Scale becomes a factor here (150 gives 1.5), in line with the fallback
                    // kUnit. Opacity stays on the scale where 100 is opaque.
                    track.values.push_back(c == kScale ? v / 100 : v);
                }
            }
        }
    }
    turnedOffZ_ = tracks_[kRotateX].animated || tracks_[kRotateY].animated || tracks_[kOrientation].animated;
    parent_.resize(n);
    spatial_.resize(n);
    staticPos_.resize(3 * n);
    for (int32_t id = 1; id <= layers_; ++id) {
        const auto i = static_cast<size_t>(id - 1);
        // Turns the 1-based id into a 0-based parent index: id 5 gives 4 / 4 - 1 = 0, the layer
        // with id 1.
        parent_[i] = shape.bLinked && id > 4 ? (id - 1) / 4 - 1 : -1;
        // The whole subtree under ids 3 and 4 is spatial, so a linked child is always of the same
        // kind as its parent.
        spatial_[i] = shape.bLinked && TopAncestor(id) >= 3;
        staticPos_[3 * i] = static_cast<float>(id % 1280);
        staticPos_[3 * i + 1] = static_cast<float>(id % 720);
        staticPos_[3 * i + 2] = 0;
    }
    world_.assign(16 * n, 0.0f);
    // A layer queues at most one record and one key, so this size lets a frame write by index
    // without growing anything.
    records_.resize(n);
    depthKeys_.resize(n);
}

void ReferenceLoop::Sample(int category, int32_t layer, float t, float* out, const float* fallback) {
    Track& track = tracks_[category];
    const int k = track.components;
    if (!track.animated) {
        for (int c = 0; c < k; ++c) out[c] = fallback[c];
        return;
    }
    const size_t base = static_cast<size_t>(layer) * static_cast<size_t>(samples_);
    const float* times = track.times.data() + base;
    const float* values = track.values.data() + base * static_cast<size_t>(k);
    const auto last = static_cast<uint32_t>(samples_ - 1);
    uint32_t s = track.cursor[static_cast<size_t>(layer)];
    // The segment of the last frame or the next one; otherwise bisect.
    if (!(times[s] <= t && (s == last || t < times[s + 1]))) {
        // In steady playback t usually moves on by one segment at most, so this spares the
        // bisection after a step.
        if (s < last && times[s + 1] <= t && (s + 1 == last || t < times[s + 2])) {
            ++s;
        } else {
            // Needs ascending times. With times 0, 0.1, 0.2, a t of 0.15 finds index 2 and gives
            // segment 1; a t before the first sample gives segment 0.
            const float* upper = std::upper_bound(times, times + samples_, t);
            s = upper == times ? 0 : static_cast<uint32_t>(upper - times - 1);
        }
        track.cursor[static_cast<size_t>(layer)] = s;
    }
    const float* a = values + s * static_cast<uint32_t>(k);
    // Holds the end values outside the track's range, and keeps the code below from reading past
    // the last sample.
    if (s == last || t <= times[s]) {
        for (int c = 0; c < k; ++c) out[c] = a[c];
        return;
    }
    // Here times[s] < t < times[s + 1], so the divisor is positive. Halfway between values 40 and
    // 80, f is 0.5 and the result 60.
    const float f = (t - times[s]) / (times[s + 1] - times[s]);
    for (int c = 0; c < k; ++c) out[c] = a[c] + (a[k + c] - a[c]) * f;
}

void ReferenceLoop::Prefetch(int32_t layer) const {
    for (const Track& track : tracks_) {
        if (!track.animated) continue;
        // The cursor still holds the segment of the previous frame, a good guess for this one. A
        // wrong guess costs time but changes no result.
        const size_t at = static_cast<size_t>(layer) * static_cast<size_t>(samples_) +
                          track.cursor[static_cast<size_t>(layer)];
        __builtin_prefetch(track.times.data() + at);
        __builtin_prefetch(track.values.data() + at * static_cast<size_t>(track.components));
    }
}

const float* ReferenceLoop::World(int32_t layer, const float* local) {
    float* world = &world_[16 * static_cast<size_t>(layer)];
    const int32_t parent = parent_[static_cast<size_t>(layer)];
    if (parent >= 0) {
        // The parent's matrix must already be this frame's, which the index order in Frame
        // ensures.
        MultiplyAffine(local, &world_[16 * static_cast<size_t>(parent)], world);
    } else {
        std::copy(local, local + 16, world);
    }
    return world;
}

// A flat layer's record: where it is drawn and its opacity, when it is drawn.
MOVA_ALWAYS_INLINE void ReferenceLoop::BitmapRecord(const float* world, float alpha) {
    // Opacity runs to 100, so a layer below 1 queues nothing. Its world matrix is already stored
    // by then, so its children still follow it. A flat record sets just the x and y translation of
    // its matrix.
    if (alpha >= 1) {
        Record& r = records_[static_cast<size_t>(recordCount_++)];
        r.matrix[12] = world[12];
        r.matrix[13] = world[13];
        r.opacity = alpha;
        r.depth = 0;
    }
}

void ReferenceLoop::FlatLayer(int32_t layer, float t) {
    float pos[3], scale[3], anchor[3], angle, alpha;
    Sample(kPos, layer, t, pos, &staticPos_[3 * static_cast<size_t>(layer)]);
    Sample(kScale, layer, t, scale, kUnit);
    Sample(kAnchor, layer, t, anchor, kCentre);
    Sample(kRotate, layer, t, &angle, kZero);
    Sample(kAlpha, layer, t, &alpha, kOpaque);
    const float s = std::sin(angle * kRadians), c = std::cos(angle * kRadians);
    float local[16] = {scale[0] * c, scale[0] * s, 0, 0, -scale[1] * s, scale[1] * c, 0, 0,
                       0, 0, scale[2], 0, 0, 0, 0, 1};
    // Places the anchor point at pos. With no turn, unit scale, anchor (32, 32) and pos (100, 50),
    // the translation is (68, 18); turned by 90 degrees it is (132, 18).
    local[12] = pos[0] - (anchor[0] * local[0] + anchor[1] * local[4]);
    local[13] = pos[1] - (anchor[0] * local[1] + anchor[1] * local[5]);
    const float* world = World(layer, local);
    BitmapRecord(world, alpha);
}

// The local matrix of a layer turned about all three axes and oriented.
MOVA_ALWAYS_INLINE void ReferenceLoop::TurnedLocal(int32_t layer, float t, float* local, float* alpha) {
    float pos[3], scale[3], anchor[3], orientation[3], rz, rx, ry;
    Sample(kPos, layer, t, pos, &staticPos_[3 * static_cast<size_t>(layer)]);
    Sample(kRotate, layer, t, &rz, kZero);
    Sample(kRotateX, layer, t, &rx, kZero);
    Sample(kRotateY, layer, t, &ry, kZero);
    Sample(kScale, layer, t, scale, kUnit);
    Sample(kAnchor, layer, t, anchor, kCentre);
    Sample(kOrientation, layer, t, orientation, kZero);
    Sample(kAlpha, layer, t, alpha, kOpaque);
    // The three separate angles apply first and the orientation after them; swapping the arguments
    // would change the result.
    const Quat q = Product(FromAngles(ry * kRadians, rx * kRadians, rz * kRadians),
                           FromAngles(orientation[1] * kRadians, orientation[0] * kRadians,
                                      orientation[2] * kRadians));
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float rot[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                             {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                             {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
    for (int i = 0; i < 3; ++i) {
        // Scaling whole rows applies the scale before the rotation, along the layer's own axes.
        for (int j = 0; j < 3; ++j) local[i * 4 + j] = scale[i] * rot[i][j];
        local[i * 4 + 3] = 0;
    }
    for (int j = 0; j < 3; ++j) {
        local[12 + j] = pos[j] - (anchor[0] * local[j] + anchor[1] * local[4 + j] + anchor[2] * local[8 + j]);
    }
    local[15] = 1;
}

// A flat layer whose x or y angle or orientation is animated: it is drawn
// as a bitmap, but its matrix (which its position and its children's
// matrices depend on) takes the whole rotation.
void ReferenceLoop::TurnedFlatLayer(int32_t layer, float t) {
    float local[16], alpha;
    TurnedLocal(layer, t, local, &alpha);
    const float* world = World(layer, local);
    BitmapRecord(world, alpha);
}

void ReferenceLoop::SpatialLayer(int32_t layer, float t) {
    float local[16], alpha;
    TurnedLocal(layer, t, local, &alpha);
    const float* world = World(layer, local);
    // The drawing matrix: y and z exchanged, rows and columns.
    Record& r = records_[static_cast<size_t>(recordCount_)];
    static constexpr int kSwap[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.matrix[i * 4 + j] = world[kSwap[i] * 4 + kSwap[j]];
    }
    r.opacity = alpha;
    // After the exchange, element 14 is the world matrix's y translation. It forms the key's upper
    // half, so depth decides the order and the record index below it breaks ties.
    r.depth = r.matrix[14];
    // Distances are positive here: the bits order as the floats do.
    depthKeys_[static_cast<size_t>(spatialCount_++)] =
        (static_cast<uint64_t>(std::bit_cast<uint32_t>(std::fabs(r.depth))) << 32) |
        static_cast<uint32_t>(recordCount_);
    // Advances after the key is built, because the key holds this record's own index. Unlike flat
    // layers, spatial ones queue a record whatever their opacity.
    ++recordCount_;
}

void ReferenceLoop::Frame(float t) {
    recordCount_ = 0;
    spatialCount_ = 0;
    for (int32_t layer = 0; layer < layers_; ++layer) {
        // Looks two layers ahead to give the memory time to arrive; the test keeps the index
        // inside the cursor arrays.
        if (layer + 2 < layers_) Prefetch(layer + 2);
        // Checked first, since a spatial layer takes the full rotation whether or not turnedOffZ_
        // is set.
        if (spatial_[static_cast<size_t>(layer)]) {
            SpatialLayer(layer, t);
        } else if (turnedOffZ_) {
            TurnedFlatLayer(layer, t);
        } else {
            FlatLayer(layer, t);
        }
    }
    // The 3D records far to near (only their keys move).
    std::sort(depthKeys_.begin(), depthKeys_.begin() + spatialCount_, std::greater<uint64_t>());
}

float ReferenceLoop::Checksum() const {
    float sum = 0;
    for (int32_t i = 0; i < recordCount_; ++i) {
        sum += records_[static_cast<size_t>(i)].matrix[12] + records_[static_cast<size_t>(i)].opacity;
    }
    // The low byte of the first key comes from the farthest 3D record's index, so the sum depends
    // on the sort: index 300 adds 44. Without 3D layers the key keeps its initial 0.
    return sum + static_cast<float>(depthKeys_.empty() ? 0 : depthKeys_[0] & 0xFF);
}

}  // namespace mova::bench
