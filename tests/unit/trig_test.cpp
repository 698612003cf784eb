#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "animation/trig.h"
#include "model/numeric.h"

namespace mova {
namespace {

// Floats in the order of their values, so that neighbours differ by one.
int64_t Ordered(float x) {
    int32_t bits = std::bit_cast<int32_t>(x);
    return bits < 0 ? -static_cast<int64_t>(bits & 0x7FFFFFFF) : bits;
}

int64_t UlpsApart(float a, float b) {
    int64_t d = Ordered(a) - Ordered(b);
    return d < 0 ? -d : d;
}

float FromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// The double-precision functions round to the correctly rounded float but
// for the rarest ties; a result may be one unit from that.
struct Checker {
    int64_t worst = 0;
    float worstArgument = 0;
    int64_t failures = 0;
    void Check(float mine, double reference, float argument) {
        int64_t ulps = UlpsApart(mine, static_cast<float>(reference));
        if (ulps > worst) worst = ulps, worstArgument = argument;
        if (ulps > 1) ++failures;
    }
};

void CheckSineCosine(Checker& sine, Checker& cosine, float x) {
    float s = 0, c = 0;
    SineCosine(x, s, c);
    sine.Check(s, std::sin(static_cast<double>(x)), x);
    cosine.Check(c, std::cos(static_cast<double>(x)), x);
    // The three entry points agree to the bit.
    ASSERT_EQ(std::bit_cast<uint32_t>(s), std::bit_cast<uint32_t>(Sine(x))) << x;
    ASSERT_EQ(std::bit_cast<uint32_t>(c), std::bit_cast<uint32_t>(Cosine(x))) << x;
}

#define EXPECT_WITHIN_ONE_ULP(checker)                                                 \
    EXPECT_EQ((checker).failures, 0) << "worst " << (checker).worst << " ulps at "      \
                                     << std::hexfloat << (checker).worstArgument

// Every 397th float of either sign up to 2^25 (where the reduction turns
// from the split pi/2 to the bits of 2/pi), so every binade densely.
TEST(Trig, SineAndCosineWithinOneUlpBelowTwoToThe25) {
    Checker sine, cosine;
    for (uint32_t bits = 0; bits < 0x4C000000u; bits += 397) {
        CheckSineCosine(sine, cosine, FromBits(bits));
        CheckSineCosine(sine, cosine, FromBits(bits | 0x80000000u));
    }
    EXPECT_WITHIN_ONE_ULP(sine);
    EXPECT_WITHIN_ONE_ULP(cosine);
}

// Near multiples of pi/2 the result is all cancellation: the floats round
// each of the first 300,000 quarter turns, and their neighbours.
TEST(Trig, SineAndCosineWithinOneUlpNearQuarterTurns) {
    Checker sine, cosine;
    for (int k = 1; k < 300000; ++k) {
        uint32_t nearest = std::bit_cast<uint32_t>(static_cast<float>(k * 1.5707963267948966));
        for (uint32_t bits = nearest - 2; bits <= nearest + 2; ++bits) {
            CheckSineCosine(sine, cosine, FromBits(bits));
        }
    }
    EXPECT_WITHIN_ONE_ULP(sine);
    EXPECT_WITHIN_ONE_ULP(cosine);
}

// The C runtime's double functions are the reference only where they are
// known to reduce exactly: glibc's do over the whole range.
#if defined(__GLIBC__)
TEST(Trig, SineAndCosineWithinOneUlpUpToTheLargestFloat) {
    Checker sine, cosine;
    for (uint32_t bits = 0x4C000000u - 1000; bits < 0x7F800000u; bits += 1009) {
        CheckSineCosine(sine, cosine, FromBits(bits));
        CheckSineCosine(sine, cosine, FromBits(bits | 0x80000000u));
    }
    EXPECT_WITHIN_ONE_ULP(sine);
    EXPECT_WITHIN_ONE_ULP(cosine);
}
#endif

TEST(Trig, ArcTangentWithinOneUlp) {
    Checker atan;
    // Quotients over the whole range, every quadrant.
    for (uint32_t bits = 0; bits < 0x7F800000u; bits += 1201) {
        float y = FromBits(bits);
        for (float x : {1.0f, -1.0f, 3.0f, -0.75f}) {
            atan.Check(ArcTangent2(y, x), std::atan2(static_cast<double>(y), x), y);
            atan.Check(ArcTangent2(-y, x), std::atan2(-static_cast<double>(y), x), y);
            atan.Check(ArcTangent2(x, y), std::atan2(static_cast<double>(x), y), y);
        }
    }
    // The arc of a slerp: atan2(sqrt(1 - a^2), a) for every a in (0, 1].
    for (uint32_t bits = 0x33800000u; bits <= 0x3F800000u; bits += 101) {
        float a = FromBits(bits);
        float s = std::sqrt(1 - a * a);
        atan.Check(ArcTangent2(s, a), std::atan2(static_cast<double>(s), a), a);
    }
    EXPECT_WITHIN_ONE_ULP(atan);
}

TEST(Trig, EdgeValuesAsTheCFunctions) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(Sine(x))) << x;
        EXPECT_TRUE(std::isnan(Cosine(x))) << x;
    }
    EXPECT_TRUE(std::signbit(Sine(-0.0f)));
    EXPECT_EQ(Cosine(-0.0f), 1.0f);
    EXPECT_EQ(Sine(1e-30f), 1e-30f);

    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-40f, -3e38f, inf, -inf};
    for (float y : values) {
        for (float x : values) {
            float mine = ArcTangent2(y, x);
            float reference = static_cast<float>(std::atan2(static_cast<double>(y), x));
            EXPECT_EQ(std::bit_cast<uint32_t>(mine), std::bit_cast<uint32_t>(reference))
                << "atan2(" << y << ", " << x << ")";
        }
    }
    EXPECT_TRUE(std::isnan(ArcTangent2(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(ArcTangent2(1.0f, nan)));
}

TEST(Trig, FloatsClassifiedAsTheCFunctions) {
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
        const float x = FromBits(static_cast<uint32_t>(bits));
        ASSERT_EQ(IsNaN(x), std::isnan(x)) << std::hex << bits;
        ASSERT_EQ(IsFinite(x), std::isfinite(x)) << std::hex << bits;
    }
    for (uint32_t bits : {0x7F7FFFFFu, 0x7F800000u, 0x7F800001u, 0x7FC00000u, 0xFF800000u, 0xFFFFFFFFu, 0x80000000u}) {
        EXPECT_EQ(IsNaN(FromBits(bits)), std::isnan(FromBits(bits))) << std::hex << bits;
        EXPECT_EQ(IsFinite(FromBits(bits)), std::isfinite(FromBits(bits))) << std::hex << bits;
    }
}

// What the 32-bit x86 truncating conversion gives: toward zero, and the
// integer indefinite (INT32_MIN) for NaN and everything outside the range.
int32_t TruncatedAsThe32BitConversion(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

TEST(Numeric, TruncationAsThe32BitConversion) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {0.0, 0}, {-0.0, 0}, {0.99, 0}, {-0.99, 0}, {1.5, 1}, {-1.5, -1}, {1e-310, 0},
        {2147483647.99, INT32_MAX}, {2147483648.0, INT32_MIN}, {-2147483648.99, INT32_MIN},
        {-2147483649.0, INT32_MIN}, {1e300, INT32_MIN}, {-1e300, INT32_MIN},
        {inf, INT32_MIN}, {-inf, INT32_MIN}, {nan, INT32_MIN}, {-nan, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncToInt32(c.value), c.expected) << c.value;
    // Every kind of float, through the float conversion and the double one.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
        const float x = FromBits(static_cast<uint32_t>(bits));
        const int32_t expected = TruncatedAsThe32BitConversion(x);
        ASSERT_EQ(TruncToInt32(x), expected) << std::hex << bits;
        ASSERT_EQ(TruncToInt32(static_cast<double>(x)), expected) << std::hex << bits;
    }
    for (uint32_t bits : {0x4EFFFFFFu, 0x4F000000u, 0xCF000000u, 0xCF000001u, 0x7F800001u, 0xFFC00000u}) {
        EXPECT_EQ(TruncToInt32(FromBits(bits)), TruncatedAsThe32BitConversion(FromBits(bits))) << std::hex << bits;
    }
}

// The point of computing these in the library: every build gives these
// bits, whatever its C runtime. The figure was taken on one platform and is
// checked on the others.
TEST(Trig, SameBitsOnEveryPlatform) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float value) {
        hash = (hash ^ std::bit_cast<uint32_t>(value)) * 1099511628211ull;
    };
    for (uint32_t bits = 0; bits < 0x7F800000u; bits += 4099) {
        float x = FromBits(bits);
        mix(Sine(x));
        mix(Cosine(-x));
        mix(ArcTangent2(x, 0.5f));
    }
    EXPECT_EQ(hash, 0x2eedaa7b2a3066a7u) << std::hex << hash;
}

}  // namespace
}  // namespace mova
