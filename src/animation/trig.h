// Single-precision sine, cosine and arc tangent of the animation code.
//
// The library computes these itself instead of calling the C runtime's, so
// that every platform gives the same bits: the runtimes' float functions
// differ in their last bit from one another, and some are slow. Each result
// is within one unit in the last place of the correctly rounded value, for
// every float argument: the work is done in double precision (SSE2 on every
// target, no fused multiply-add) and rounded once at the end.
//
// The functions are inline: a frame calls them a few times per layer, and on
// 32-bit x86 a call returns its float through the x87 stack and its
// reduction through memory, which cost as much as the series themselves.
// Only arguments of 2^25 and more take a call, to the exact reduction.
#pragma once

#include <bit>
#include <cstdint>

#include "model/numeric.h"
#include "platform/compiler.h"
#include "platform/double_pair.h"

namespace mova {

namespace trig {

// x = n * pi/2 + r, |r| <= pi/4 (slightly more); n counts quarter turns
// modulo 4.
struct Reduced {
    double r;
    uint32_t n;
};

// The reduction of |x| >= 2^25 (x's bits without the sign), by the bits of
// 2/pi in exact integer arithmetic.
Reduced ReduceLarge(uint32_t magnitudeBits);

inline constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
inline constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
inline constexpr double kPi = 0x1.921fb54442d18p+1;
// pi/2 in three parts: the first two short enough that n times them is exact
// for n < 2^25, so that only the third part rounds.
inline constexpr double kPiOver2Part1 = 0x1.921fb5p+0;
inline constexpr double kPiOver2Part2 = 0x1.110b46p-26;
inline constexpr double kPiOver2Part3 = 0x1.1a62633145c07p-54;
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to an integer.
inline constexpr double kRoundingShift = 0x1.8p52;

MOVA_ALWAYS_INLINE Reduced Reduce(float x) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const uint32_t magnitude = bits & 0x7FFFFFFFu;
    const double d = x;
    if (magnitude <= 0x3F490FDBu) return {d, 0};   // |x| <= pi/4
    if (magnitude < 0x4C000000u) {                  // |x| < 2^25
        const double n = (d * kTwoOverPi + kRoundingShift) - kRoundingShift;
        double r = (d - n * kPiOver2Part1) - n * kPiOver2Part2;
        r -= n * kPiOver2Part3;
        return {r, static_cast<uint32_t>(static_cast<int32_t>(n))};
    }
    Reduced reduced = ReduceLarge(magnitude);
    if (bits >> 31) return {-reduced.r, (4u - (reduced.n & 3u)) & 3u};
    return reduced;
}

// Kernels on |r| <= pi/4: Taylor series, the first omitted term below 2^-40.
MOVA_ALWAYS_INLINE double SineKernel(double r) {
    const double z = r * r;
    // r times the series of sin(r)/r, so that a zero keeps its sign.
    return r * (1 + z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 +
                         z * (-1.0 / 39916800 + z * (1.0 / 6227020800.0)))))));
}

MOVA_ALWAYS_INLINE double CosineKernel(double r) {
    const double z = r * r;
    return 1 + z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 +
                    z * (-1.0 / 3628800 + z * (1.0 / 479001600.0))))));
}

// Both kernels at once, the same steps in two lanes: the results of
// SineKernel and CosineKernel to the bit.
struct Kernels {
    double sine, cosine;
};

MOVA_ALWAYS_INLINE Kernels SineCosineKernels(double r) {
    const double z = r * r;
    DoublePair p = MakePair(1.0 / 6227020800.0, 1.0 / 479001600.0);
    p = MakePair(-1.0 / 39916800, -1.0 / 3628800) + z * p;
    p = MakePair(1.0 / 362880, 1.0 / 40320) + z * p;
    p = MakePair(-1.0 / 5040, -1.0 / 720) + z * p;
    p = MakePair(1.0 / 120, 1.0 / 24) + z * p;
    p = MakePair(-1.0 / 6, -0.5) + z * p;
    p = MakePair(1.0, 1.0) + z * p;
    return {r * First(p), Second(p)};
}

// atan(k/8), k = 0..8.
inline constexpr double kArcTangentOfEighths[] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};

// atan(u) for 0 <= u <= 1: atan(c) + atan((u - c) / (1 + u c)) with c the
// nearest eighth, the second argument within 1/16, its series to the 11th power.
MOVA_ALWAYS_INLINE double ArcTangentOfUnit(double u) {
    const int k = static_cast<int>(u * 8 + 0.5);
    const double c = k * 0.125;
    const double v = (u - c) / (1 + u * c);
    const double z = v * v;
    const double series = v - v * z * (1.0 / 3 - z * (1.0 / 5 - z * (1.0 / 7 - z * (1.0 / 9 -
                                                                        z * (1.0 / 11)))));
    return kArcTangentOfEighths[k] + series;
}

}  // namespace trig

MOVA_ALWAYS_INLINE float Sine(float x) {
    if (!IsFinite(x)) return x - x;
    const trig::Reduced a = trig::Reduce(x);
    switch (a.n & 3) {
        case 0: return static_cast<float>(trig::SineKernel(a.r));
        case 1: return static_cast<float>(trig::CosineKernel(a.r));
        case 2: return static_cast<float>(-trig::SineKernel(a.r));
        default: return static_cast<float>(-trig::CosineKernel(a.r));
    }
}

MOVA_ALWAYS_INLINE float Cosine(float x) {
    if (!IsFinite(x)) return x - x;
    const trig::Reduced a = trig::Reduce(x);
    switch (a.n & 3) {
        case 0: return static_cast<float>(trig::CosineKernel(a.r));
        case 1: return static_cast<float>(-trig::SineKernel(a.r));
        case 2: return static_cast<float>(-trig::CosineKernel(a.r));
        default: return static_cast<float>(trig::SineKernel(a.r));
    }
}

// Sine(x) and Cosine(x) with one argument reduction.
MOVA_ALWAYS_INLINE void SineCosine(float x, float& sine, float& cosine) {
    if (!IsFinite(x)) {
        sine = cosine = x - x;
        return;
    }
    const trig::Reduced a = trig::Reduce(x);
    const trig::Kernels k = trig::SineCosineKernels(a.r);
    const double s = k.sine, c = k.cosine;
    switch (a.n & 3) {
        case 0: sine = static_cast<float>(s), cosine = static_cast<float>(c); break;
        case 1: sine = static_cast<float>(c), cosine = static_cast<float>(-s); break;
        case 2: sine = static_cast<float>(-s), cosine = static_cast<float>(-c); break;
        default: sine = static_cast<float>(-c), cosine = static_cast<float>(s); break;
    }
}

// The angle of (x, y) in [-pi, pi], with the signed zeros and infinities of
// the C function atan2.
MOVA_ALWAYS_INLINE float ArcTangent2(float y, float x) {
    using namespace trig;
    if (x != x || y != y) return x + y;
    const bool yNegative = std::bit_cast<uint32_t>(y) >> 31;
    const bool xNegative = std::bit_cast<uint32_t>(x) >> 31;
    const double ay = yNegative ? -static_cast<double>(y) : y;
    const double ax = xNegative ? -static_cast<double>(x) : x;
    double angle;   // of (|x|, |y|), in [0, pi/2]
    if (ay == 0) {
        angle = 0;
    } else if (ax == 0) {
        angle = kPiOver2;
    } else if (!IsFinite(x) || !IsFinite(y)) {
        angle = !IsFinite(x) ? (!IsFinite(y) ? kPiOver2 / 2 : 0.0) : kPiOver2;
    } else if (ay <= ax) {
        angle = ArcTangentOfUnit(ay / ax);   // floats' quotients never leave the double range
    } else {
        angle = kPiOver2 - ArcTangentOfUnit(ax / ay);
    }
    if (xNegative) angle = kPi - angle;
    return static_cast<float>(yNegative ? -angle : angle);
}

}  // namespace mova
