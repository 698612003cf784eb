/*
 * Checks the number scanners against tables of texts. A scanner reads numbers from the front of a
 * text, returns how many it got and leaves the outputs it did not reach as they were. So each
 * table row holds a text, the expected count and the expected outputs, and each output starts from
 * a marker value that shows whether it was written. A randomized test compares single floats with
 * the standard library's conversion, and the last test repeats a few reads under another locale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <random>
#include <system_error>
#include <cmath>
#include <limits>
#include <string>

#include "model/scan.h"

namespace mova {
namespace {

// Negative and absent from the expected results of the float tests, so an output that still holds
// it was not written.
constexpr float kKeep = -7.0f;   // what a value not read keeps
const float kInf = std::numeric_limits<float>::infinity();

TEST(Scan, FloatFormsStopAtTheFirstMismatchAndKeepWhatWasRead) {
    struct Case {
        const char* text;
        int count;
        float x, y, z;
    } cases[] = {
        {"1,2,3", 3, 1, 2, 3},
        {"  640, 360,\t0", 3, 640, 360, 0},      // blanks before a number, after a comma
        {"50 ,200", 1, 50, kKeep, kKeep},         // no blank before a comma
        {"50", 1, 50, kKeep, kKeep},
        {"1,2", 2, 1, 2, kKeep},
        {"1,,3", 1, 1, kKeep, kKeep},
        {"1;2;3", 1, 1, kKeep, kKeep},
        {"", 0, kKeep, kKeep, kKeep},
        {"   ", 0, kKeep, kKeep, kKeep},
        {"abc", 0, kKeep, kKeep, kKeep},
        {"-1.5e2,+.25,5.", 3, -150, 0.25f, 5},
        {"1.e1,1E-1,-0", 3, 10, 0.1f, -0.0f},
        {"2e,3", 1, 2, kKeep, kKeep},             // an exponent without digits is not read
        {"2e+,3", 1, 2, kKeep, kKeep},
        {".,1", 0, kKeep, kKeep, kKeep},
        {"- 1", 0, kKeep, kKeep, kKeep},
        {"inf,nan,0x10", 0, kKeep, kKeep, kKeep},   // decimal numbers only
        {"0x10", 1, 0, kKeep, kKeep},               // ... so "0x10" is a 0 followed by text
        {"1e39,-1e39,1e-50", 3, kInf, -kInf, 0},    // beyond the float range
        {"1e99999999999999999999,1e-99999999999999999999,0e99999", 3, kInf, 0, 0},
        {"0.1,16777217,3.4028235e38", 3, 0.1f, 16777216.0f, 3.4028235e38f},   // nearest float
    };
    for (const Case& c : cases) {
        Vec3 v{kKeep, kKeep, kKeep};
        EXPECT_EQ(ScanVec3(c.text, v), c.count) << c.text;
        EXPECT_EQ(v.x, c.x) << c.text;
        EXPECT_EQ(v.y, c.y) << c.text;
        EXPECT_EQ(v.z, c.z) << c.text;
        // Equality treats 0 and -0 as the same, so the sign is compared on its own; the "-0" in
        // the table stands in the third place, hence z.
        EXPECT_EQ(std::signbit(v.z), std::signbit(c.z)) << c.text;
    }
    Vec3 v{kKeep, kKeep, kKeep};
    EXPECT_EQ(ScanVec3(nullptr, v), 0);
    EXPECT_EQ(v.x, kKeep);
}

// Short decimals take a quicker way than the full conversion; both must give
// the correctly rounded float, to the bit.
TEST(Scan, EveryDecimalReadsAsTheCorrectlyRoundedFloat) {
    // The fixed seed repeats the same texts on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(11u);
    std::uniform_int_distribution<uint32_t> mantissa(0, 99999999);
    std::uniform_int_distribution<int> digits(1, 9), point(0, 9), exponent(-14, 14), form(0, 3);
    for (int round = 0; round < 200000; ++round) {
        std::string text = std::to_string(mantissa(random));
        // Keeps the first one to nine digits. The minimum matters: resizing past the end would pad
        // the text with null characters.
        text.resize(std::min<size_t>(text.size(), static_cast<size_t>(digits(random))));
        // A position at or past the end leaves a whole number. For example, 1234 cut to two digits
        // with the point at 1 gives "1.2", and an exponent of -3 makes it "1.2e-3".
        size_t at = static_cast<size_t>(point(random));
        if (at < text.size()) text.insert(at, ".");
        if (form(random) == 0) text += "e" + std::to_string(exponent(random));
        if (text.front() == '.' && text.size() == 1) continue;
        float expected = 0.0f;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        // Nonzero values stay between 1e-15 (".1e-14") and 1e22, well inside the normal float
        // range, so the reference conversion cannot report an out-of-range result.
        ASSERT_EQ(error, std::errc()) << text;
        ASSERT_EQ(end, text.data() + text.size()) << text;
        float read = kKeep;
        ASSERT_EQ(ScanFloat(text.c_str(), read), 1) << text;
        ASSERT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(expected)) << text;
    }
}

TEST(Scan, FourFloatsAreSeparatedByAnyRunOfBlanks) {
    struct Case {
        const char* text;
        int count;
        float values[4];
    } cases[] = {
        {"0 12.5 0 0", 4, {0, 12.5f, 0, 0}},
        {"1\t 2\n3  4 5", 4, {1, 2, 3, 4}},
        {"1-2+3", 3, {1, -2, 3, kKeep}},   // a blank in the form matches none too
        {"1 2 x 4", 2, {1, 2, kKeep, kKeep}},
        {"1,2", 1, {1, kKeep, kKeep, kKeep}},
    };
    for (const Case& c : cases) {
        float values[4] = {kKeep, kKeep, kKeep, kKeep};
        EXPECT_EQ(ScanFloat4(c.text, values), c.count) << c.text;
        // Goes over all four places, not just the count read, so a write past the mismatch shows
        // up too.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], c.values[i]) << c.text << " [" << i << "]";
    }
}

// Values wrap modulo 2^32: 4294967297 is 2^32 + 1 and gives 1, and twenty nines leave 1661992959.
// The 99 marks a value that was not read.
TEST(Scan, IntegersAreDecimalAndWrapInsteadOfOverflowing) {
    struct Case {
        const char* text;
        int count;
        int32_t value;
    } cases[] = {
        {"42", 1, 42},
        {"  -17xyz", 1, -17},
        {"+5", 1, 5},
        {"12.7", 1, 12},
        {"0x1F", 1, 0},
        {"-", 0, 99},
        {"x1", 0, 99},
        {"", 0, 99},
        {"2147483647", 1, 2147483647},
        {"-2147483648", 1, INT32_MIN},
        {"2147483648", 1, INT32_MIN},       // modulo 2^32
        {"4294967297", 1, 1},
        {"99999999999999999999", 1, 1661992959},
    };
    for (const Case& c : cases) {
        int32_t value = 99;
        EXPECT_EQ(ScanInt(c.text, value), c.count) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// Blanks between the numbers are optional when a sign starts the second, as in "4-84", but a comma
// ends the read after the first.
TEST(Scan, IntegerPairs) {
    struct Case {
        const char* text;
        int count;
        int32_t first, second;
    } cases[] = {
        {"4 84", 2, 4, 84},
        {"  4\t\t84 7", 2, 4, 84},
        {"4-84", 2, 4, -84},
        {"4", 1, 4, 99},
        {"4,84", 1, 4, 99},
        {"x 4", 0, 99, 99},
    };
    for (const Case& c : cases) {
        int32_t first = 99, second = 99;
        EXPECT_EQ(ScanIntPair(c.text, first, second), c.count) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

// The host may run with a locale whose decimal separator is a comma; the
// document's numbers read the same.
TEST(Scan, ResultsDoNotDependOnTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "German_Germany.1252"};
    const char* set = nullptr;
    for (const char* name : names) {
        // An unknown name returns null and leaves the locale unchanged, so the skip below has
        // nothing to restore.
        if ((set = std::setlocale(LC_ALL, name))) break;
    }
    if (!set) GTEST_SKIP() << "no locale with a decimal comma is installed";
    Vec3 v;
    int count = ScanVec3("1.5,2.25, 3.125", v);
    float f = 0;
    int countF = ScanFloat("0,5", f);
    // Restored before the checks, so they and any later test in this process run under the earlier
    // locale.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, 2.25f);
    EXPECT_EQ(v.z, 3.125f);
    // A comma taken as the decimal separator would give 0.5. As f starts at 0, it is the count
    // that proves a number was read.
    EXPECT_EQ(countF, 1);
    EXPECT_EQ(f, 0.0f);
}

}  // namespace
}  // namespace mova
