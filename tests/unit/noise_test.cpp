/*
 * Checks the noise table, the one-dimensional noise read from it, and the wiggle offset built on
 * that noise. The fixture builds a fresh table for each test and owns it. The wiggle tests instead
 * start from a null pointer that WiggleOffset fills, so they delete the table themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "animation/noise.h"

namespace mova {
namespace {

class Noise : public ::testing::Test {
protected:
    std::unique_ptr<NoiseTable> table{BuildNoiseTable()};
};

TEST_F(Noise, TableIsTheFixedShuffleRepeatedOnce) {
    const int first[8] = {1, 80, 79, 132, 151, 111, 114, 22};
    const int last[8] = {177, 25, 254, 70, 247, 44, 205, 96};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(table->entries[i], first[i]) << i;
        EXPECT_EQ(table->entries[248 + i], last[i]) << 248 + i;
    }
    // With 256 entries and 256 possible values, finding every value at least once proves that none
    // occurs twice.
    bool seen[256] = {};
    for (int i = 0; i < 256; ++i) {
        seen[table->entries[i]] = true;
        EXPECT_EQ(table->entries[256 + i], table->entries[i]) << i;
    }
    for (int v = 0; v < 256; ++v) EXPECT_TRUE(seen[v]) << v << " missing from the permutation";
}

TEST_F(Noise, Values) {
    struct Case {
        float x, noise;
    } cases[] = {
        {0.25f, 0.328125f},  // g0 0.25 (entry 0 odd), g1 0.75 (entry 1 even), s 0.15625
        {0.5f, 0.5f},
        {-0.5f, -0.5f},      // entries 255 (even) and 256 (= entry 0, odd)
        {0.0f, 0.0f},
        {1.0f, 0.0f},
        {-3.0f, 0.0f},
        {255.0f, 0.0f},
    };
    // Exact comparison works here because the expected results are short binary fractions: 0.25 +
    // 0.15625 * (0.75 - 0.25) = 0.328125, which is 21/64.
    for (const Case& c : cases) EXPECT_EQ(Noise1D(*table, c.x), c.noise) << c.x;
}

TEST_F(Noise, InputsBeyondTheIntegerRangeAreDefined) {
    // Whole at this size, so the noise is 0 whatever cell the conversion picks.
    for (float x : {1e10f, -1e10f, 3e38f, -3e38f, 2147483648.0f}) {
        EXPECT_EQ(Noise1D(*table, x), 0.0f) << x;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (float x : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(Noise1D(*table, x))) << x;
    }
}

TEST(Wiggle, BuildsTheTableOnFirstUseAndScalesTheNoise) {
    NoiseTable* shared = nullptr;
    // frequency 1.5 at t 0.25 reads the noise at 0.25.
    EXPECT_EQ(WiggleOffset(shared, 1.5f, 10.0f, 0.25f), 2 * 10.0f * 0.328125f);
    ASSERT_NE(shared, nullptr);
    NoiseTable* built = shared;
    EXPECT_EQ(WiggleOffset(shared, 0.0f, 10.0f, 3.7f), 0.0f);   // frequency 0
    EXPECT_EQ(WiggleOffset(shared, 4.0f, 10.0f, 0.0f), 0.0f);   // t 0
    // The same pointer after two more calls shows that an existing table is reused, not rebuilt.
    EXPECT_EQ(shared, built);
    delete shared;
}

TEST(Wiggle, HugeFrequenciesAreDefined) {
    NoiseTable* shared = nullptr;
    // At t 1 the argument stays finite and whole, so the noise is 0.
    EXPECT_EQ(WiggleOffset(shared, 3e38f, 5.0f, 1.0f), 0.0f);
    EXPECT_TRUE(std::isnan(WiggleOffset(shared, 3e38f, 5.0f, 10.0f)));   // the product overflows
    delete shared;
}

}  // namespace
}  // namespace mova
