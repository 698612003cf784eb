#include "animation/trig.h"

#include <bit>
#include <cstdint>

#include "model/numeric.h"

namespace mova {
namespace {

// ---- argument reduction: x = n * pi/2 + r, |r| <= pi/4 (slightly more) ----

struct Reduced {
    double r;
    uint32_t n;   // quarter turns, modulo 4
};

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
// pi/2 in three parts: the first two short enough that n times them is exact
// for n < 2^25, so that only the third part rounds.
constexpr double kPiOver2Part1 = 0x1.921fb5p+0;
constexpr double kPiOver2Part2 = 0x1.110b46p-26;
constexpr double kPiOver2Part3 = 0x1.1a62633145c07p-54;
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to an integer.
constexpr double kRoundingShift = 0x1.8p52;

// The bits of 2/pi after the binary point, enough for the largest float.
constexpr uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                       0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
                                       0xB7246E3A, 0x424DD2E0};

// 32 bits of 2/pi starting at bit `first` (bit 1 is the first after the point).
uint32_t TwoOverPiWord(int first) {
    int word = (first - 1) / 32, shift = (first - 1) % 32;
    uint32_t high = kTwoOverPiBits[word];
    if (shift == 0) return high;
    // The bits shifted out are dropped before the shift, not by it.
    return ((high & (0xFFFFFFFFu >> shift)) << shift) | (kTwoOverPiBits[word + 1] >> (32 - shift));
}

// |x| >= 2^25: x is m * 2^e with m a 24-bit integer, and x * 2/pi modulo 4
// needs only the bits of 2/pi from e - 1 on, in exact integer arithmetic.
Reduced ReduceLarge(uint32_t bits) {
    const uint32_t m = (bits & 0x007FFFFFu) | 0x00800000u;
    const int e = static_cast<int>((bits >> 23) & 0xFF) - 150;
    const int first = e - 1;   // the bit of 2/pi worth 2^1 once times 2^e
    const uint64_t w0 = TwoOverPiWord(first), w1 = TwoOverPiWord(first + 32),
                   w2 = TwoOverPiWord(first + 64);
    // m times the 96-bit window, modulo 2^96: two bits of quarter turns and
    // 94 bits of fraction.
    const uint64_t p2 = m * w2;
    const uint64_t p1 = m * w1 + (p2 >> 32);
    const uint32_t p0 = static_cast<uint32_t>(m * w0 + (p1 >> 32));
    const uint32_t low1 = static_cast<uint32_t>(p1), low2 = static_cast<uint32_t>(p2);
    // The fraction's first 64 bits, read as signed: a fraction of a half or
    // more is the next quarter turn less its rest.
    const int64_t fraction = static_cast<int64_t>((static_cast<uint64_t>(p0 & 0x3FFFFFFFu) << 34) |
                                                  (static_cast<uint64_t>(low1) << 2) | (low2 >> 30));
    uint32_t n = (p0 >> 30) + (fraction < 0 ? 1u : 0u);
    double turns = static_cast<double>(fraction) * 0x1p-64 +
                   static_cast<double>(low2 & 0x3FFFFFFFu) * 0x1p-94;
    return {turns * kPiOver2, n};
}

Reduced Reduce(float x) {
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

// ---- kernels on |r| <= pi/4: Taylor series, the first omitted term below 2^-40 ----

double SineKernel(double r) {
    const double z = r * r;
    // r times the series of sin(r)/r, so that a zero keeps its sign.
    return r * (1 + z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 +
                         z * (-1.0 / 39916800 + z * (1.0 / 6227020800.0)))))));
}

double CosineKernel(double r) {
    const double z = r * r;
    return 1 + z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 +
                    z * (-1.0 / 3628800 + z * (1.0 / 479001600.0))))));
}

// ---- arc tangent ----

// atan(k/8), k = 0..8.
constexpr double kArcTangentOfEighths[] = {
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
constexpr double kPi = 0x1.921fb54442d18p+1;

// atan(u) for 0 <= u <= 1: atan(c) + atan((u - c) / (1 + u c)) with c the
// nearest eighth, the second argument within 1/16, its series to the 11th power.
double ArcTangentOfUnit(double u) {
    const int k = static_cast<int>(u * 8 + 0.5);
    const double c = k * 0.125;
    const double v = (u - c) / (1 + u * c);
    const double z = v * v;
    const double series = v - v * z * (1.0 / 3 - z * (1.0 / 5 - z * (1.0 / 7 - z * (1.0 / 9 -
                                                                        z * (1.0 / 11)))));
    return kArcTangentOfEighths[k] + series;
}

}  // namespace

float Sine(float x) {
    if (!IsFinite(x)) return x - x;
    const Reduced a = Reduce(x);
    switch (a.n & 3) {
        case 0: return static_cast<float>(SineKernel(a.r));
        case 1: return static_cast<float>(CosineKernel(a.r));
        case 2: return static_cast<float>(-SineKernel(a.r));
        default: return static_cast<float>(-CosineKernel(a.r));
    }
}

float Cosine(float x) {
    if (!IsFinite(x)) return x - x;
    const Reduced a = Reduce(x);
    switch (a.n & 3) {
        case 0: return static_cast<float>(CosineKernel(a.r));
        case 1: return static_cast<float>(-SineKernel(a.r));
        case 2: return static_cast<float>(-CosineKernel(a.r));
        default: return static_cast<float>(SineKernel(a.r));
    }
}

void SineCosine(float x, float& sine, float& cosine) {
    if (!IsFinite(x)) {
        sine = cosine = x - x;
        return;
    }
    const Reduced a = Reduce(x);
    const double s = SineKernel(a.r), c = CosineKernel(a.r);
    switch (a.n & 3) {
        case 0: sine = static_cast<float>(s), cosine = static_cast<float>(c); break;
        case 1: sine = static_cast<float>(c), cosine = static_cast<float>(-s); break;
        case 2: sine = static_cast<float>(-s), cosine = static_cast<float>(-c); break;
        default: sine = static_cast<float>(-c), cosine = static_cast<float>(s); break;
    }
}

float ArcTangent2(float y, float x) {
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
