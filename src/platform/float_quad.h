// Four floats operated on together, lane by lane: on x86 (SSE2, which the
// 32-bit build requires too) one vector instruction for the four, elsewhere
// (the WebAssembly build) four scalar operations. Each lane's result is that
// of the same scalar operation on the same operands in the same order,
// rounded the same way, so a quad never changes a result, NaN payloads
// included; it only shortens four independent computations of one shape.
// The lane moves and bit tests are exact by nature. MOVA_SCALAR_QUADS
// selects the scalar lanes on x86 too, to compare the two.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(MOVA_SCALAR_QUADS)
#include <emmintrin.h>
#endif

namespace mova {

#if defined(__SSE2__) && !defined(MOVA_SCALAR_QUADS)

// Arithmetic through the compilers' vector operators (GCC, clang).
typedef __m128 FloatQuad;

inline FloatQuad LoadQuad(const float* p) { return _mm_loadu_ps(p); }
inline void StoreQuad(float* p, FloatQuad q) { _mm_storeu_ps(p, q); }
inline FloatQuad QuadOf(float a, float b, float c, float d) { return _mm_setr_ps(a, b, c, d); }
inline FloatQuad Splat(float s) { return _mm_set1_ps(s); }
inline float FirstLane(FloatQuad q) { return _mm_cvtss_f32(q); }

// (a[A], a[B], b[C], b[D]): two lanes of each.
template <int A, int B, int C, int D>
inline FloatQuad Shuffle(FloatQuad a, FloatQuad b) {
    return _mm_shuffle_ps(a, b, _MM_SHUFFLE(D, C, B, A));
}

// (b[0], a[1], a[2], a[3]).
inline FloatQuad WithFirstOf(FloatQuad a, FloatQuad b) { return _mm_move_ss(a, b); }

// The sign bit of every lane flipped, as a scalar negation does.
inline FloatQuad Negated(FloatQuad q) { return _mm_xor_ps(q, _mm_set1_ps(-0.0f)); }

// A lane set where the lane's exponent bits are all ones (an infinity or a
// NaN), bit i for lane i.
inline int NonFiniteLanes(FloatQuad q) {
    const __m128i exponent = _mm_set1_epi32(0x7F800000);
    const __m128i bits = _mm_castps_si128(q);
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(bits, exponent), exponent)));
}

// The lanes' sign bits, bit i for lane i.
inline int SignLanes(FloatQuad q) { return _mm_movemask_ps(q); }

// A lane set where the two quads' lanes have different bits.
inline int DifferingLanes(FloatQuad a, FloatQuad b) {
    return 0xF & ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b))));
}

// Every zero lane (+0 or -0) made +0, every other lane as it is, by its bits.
inline FloatQuad ZerosUnsigned(FloatQuad q) {
    const __m128i bits = _mm_castps_si128(q);
    const __m128i zero = _mm_cmpeq_epi32(_mm_and_si128(bits, _mm_set1_epi32(0x7FFFFFFF)), _mm_setzero_si128());
    return _mm_castsi128_ps(_mm_andnot_si128(zero, bits));
}

// The fourth lane replaced by +0, or by 1, the others as they are.
inline FloatQuad WithFourthZero(FloatQuad q) {
    return _mm_and_ps(q, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0)));
}
inline FloatQuad WithFourthOne(FloatQuad q) { return _mm_or_ps(WithFourthZero(q), _mm_setr_ps(0, 0, 0, 1)); }

// Per-lane tallies of comparisons that hold, summed at the end.
typedef __m128i LaneCounts;

inline LaneCounts NoCounts() { return _mm_setzero_si128(); }
// The lanes where a > b, or a >= b, counted (a true comparison is all ones, -1).
inline LaneCounts CountGreater(LaneCounts c, FloatQuad a, FloatQuad b) {
    return _mm_sub_epi32(c, _mm_castps_si128(_mm_cmpgt_ps(a, b)));
}
inline LaneCounts CountAtLeast(LaneCounts c, FloatQuad a, FloatQuad b) {
    return _mm_sub_epi32(c, _mm_castps_si128(_mm_cmpge_ps(a, b)));
}
// In one quad around a lane of its own: the lanes before `lane` where
// a >= b, and those after it where a > b, counted.
inline LaneCounts CountAround(LaneCounts c, FloatQuad a, FloatQuad b, int lane) {
    alignas(16) static const int32_t kBefore[4][4] = {{0, 0, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}};
    alignas(16) static const int32_t kAfter[4][4] = {{0, -1, -1, -1}, {0, 0, -1, -1}, {0, 0, 0, -1}, {0, 0, 0, 0}};
    const __m128i before = _mm_and_si128(_mm_castps_si128(_mm_cmpge_ps(a, b)),
                                         _mm_load_si128(reinterpret_cast<const __m128i*>(kBefore[lane])));
    const __m128i after = _mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(a, b)),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(kAfter[lane])));
    return _mm_sub_epi32(c, _mm_or_si128(before, after));
}
inline uint32_t Total(LaneCounts c) {
    c = _mm_add_epi32(c, _mm_shuffle_epi32(c, _MM_SHUFFLE(1, 0, 3, 2)));
    c = _mm_add_epi32(c, _mm_shuffle_epi32(c, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(c));
}

#else

struct FloatQuad {
    float lane[4];
};

inline FloatQuad LoadQuad(const float* p) {
    FloatQuad q;
    std::memcpy(q.lane, p, sizeof q.lane);
    return q;
}
inline void StoreQuad(float* p, FloatQuad q) { std::memcpy(p, q.lane, sizeof q.lane); }
inline FloatQuad QuadOf(float a, float b, float c, float d) { return {{a, b, c, d}}; }
inline FloatQuad Splat(float s) { return {{s, s, s, s}}; }
inline float FirstLane(FloatQuad q) { return q.lane[0]; }

inline FloatQuad operator+(FloatQuad a, FloatQuad b) {
    return {{a.lane[0] + b.lane[0], a.lane[1] + b.lane[1], a.lane[2] + b.lane[2], a.lane[3] + b.lane[3]}};
}
inline FloatQuad operator-(FloatQuad a, FloatQuad b) {
    return {{a.lane[0] - b.lane[0], a.lane[1] - b.lane[1], a.lane[2] - b.lane[2], a.lane[3] - b.lane[3]}};
}
inline FloatQuad operator*(FloatQuad a, FloatQuad b) {
    return {{a.lane[0] * b.lane[0], a.lane[1] * b.lane[1], a.lane[2] * b.lane[2], a.lane[3] * b.lane[3]}};
}
inline FloatQuad operator/(FloatQuad a, FloatQuad b) {
    return {{a.lane[0] / b.lane[0], a.lane[1] / b.lane[1], a.lane[2] / b.lane[2], a.lane[3] / b.lane[3]}};
}

template <int A, int B, int C, int D>
inline FloatQuad Shuffle(FloatQuad a, FloatQuad b) {
    return {{a.lane[A], a.lane[B], b.lane[C], b.lane[D]}};
}

inline FloatQuad WithFirstOf(FloatQuad a, FloatQuad b) { return {{b.lane[0], a.lane[1], a.lane[2], a.lane[3]}}; }

inline FloatQuad Negated(FloatQuad q) { return {{-q.lane[0], -q.lane[1], -q.lane[2], -q.lane[3]}}; }

inline int NonFiniteLanes(FloatQuad q) {
    int lanes = 0;
    for (int i = 0; i < 4; ++i) {
        lanes |= ((std::bit_cast<uint32_t>(q.lane[i]) & 0x7F800000u) == 0x7F800000u) << i;
    }
    return lanes;
}

inline int SignLanes(FloatQuad q) {
    int lanes = 0;
    for (int i = 0; i < 4; ++i) lanes |= static_cast<int>(std::bit_cast<uint32_t>(q.lane[i]) >> 31) << i;
    return lanes;
}

inline int DifferingLanes(FloatQuad a, FloatQuad b) {
    int lanes = 0;
    for (int i = 0; i < 4; ++i) lanes |= (std::bit_cast<uint32_t>(a.lane[i]) != std::bit_cast<uint32_t>(b.lane[i])) << i;
    return lanes;
}

inline FloatQuad ZerosUnsigned(FloatQuad q) {
    for (float& lane : q.lane) {
        if ((std::bit_cast<uint32_t>(lane) & 0x7FFFFFFFu) == 0) lane = 0.0f;
    }
    return q;
}

inline FloatQuad WithFourthZero(FloatQuad q) { return {{q.lane[0], q.lane[1], q.lane[2], 0.0f}}; }
inline FloatQuad WithFourthOne(FloatQuad q) { return {{q.lane[0], q.lane[1], q.lane[2], 1.0f}}; }

struct LaneCounts {
    uint32_t lane[4];
};

inline LaneCounts NoCounts() { return {{0, 0, 0, 0}}; }
inline LaneCounts CountGreater(LaneCounts c, FloatQuad a, FloatQuad b) {
    for (int i = 0; i < 4; ++i) c.lane[i] += a.lane[i] > b.lane[i];
    return c;
}
inline LaneCounts CountAtLeast(LaneCounts c, FloatQuad a, FloatQuad b) {
    for (int i = 0; i < 4; ++i) c.lane[i] += a.lane[i] >= b.lane[i];
    return c;
}
inline LaneCounts CountAround(LaneCounts c, FloatQuad a, FloatQuad b, int lane) {
    for (int i = 0; i < lane; ++i) c.lane[i] += a.lane[i] >= b.lane[i];
    for (int i = lane + 1; i < 4; ++i) c.lane[i] += a.lane[i] > b.lane[i];
    return c;
}
inline uint32_t Total(LaneCounts c) { return c.lane[0] + c.lane[1] + c.lane[2] + c.lane[3]; }

#endif

// Lanes of one quad rearranged: (q[A], q[B], q[C], q[D]).
template <int A, int B, int C, int D>
inline FloatQuad Permuted(FloatQuad q) {
    return Shuffle<A, B, C, D>(q, q);
}

// Lane I in every lane.
template <int I>
inline FloatQuad Broadcast(FloatQuad q) {
    return Shuffle<I, I, I, I>(q, q);
}

}  // namespace mova
