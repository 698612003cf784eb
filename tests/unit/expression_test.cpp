/*
 * Checks how a track's expression text becomes playback state, and how the scanning, splitting and
 * number reading helpers treat odd input. Parser cases go through one path: a text is parsed on a
 * fresh track and the resulting state is turned into a string, which is compared with the string
 * of an expected state built by hand. The helper functions are called directly and compared with
 * literal results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "animation/expression.h"
#include "animation/expression_text.h"

namespace mova {
namespace {

// Flattens a state into one line so that a mismatch in any printed field shows in the test output.
// A null state becomes "none", which no real state can produce. Floats print with the stream's
// default six significant digits, so smaller differences go unnoticed.
std::string Describe(const ExprState* x) {
    if (!x) return "none";
    std::ostringstream out;
    out << "func " << x->nLoopFunc << " type " << x->nLoopType << " keys " << x->nNumKeys
        << " kind " << x->nKind << " factor " << x->fTimeFactor << " wiggles";
    for (const WiggleTerm& w : x->vecWiggles) {
        out << " [" << w.nComponent << ": " << w.fFrequency << ", " << w.fAmplitude << "]";
    }
    return out.str();
}

// Sets only the loop fields and leaves the rest at their defaults, nKind included, so a match also
// requires the parser to leave those alone.
ExprState Loop(int32_t func, int32_t type, int32_t keys) {
    ExprState x;
    x.nLoopFunc = func, x.nLoopType = type, x.nNumKeys = keys;
    return x;
}

ExprState Time(float factor) {
    ExprState x;
    x.nKind = kExprTimeProduct, x.fTimeFactor = factor;
    return x;
}

ExprState Wiggles(std::vector<WiggleTerm> terms) {
    ExprState x;
    x.nKind = kExprWiggles, x.vecWiggles = std::move(terms);
    return x;
}

// The track is new on each call, so no case can see state from the one before. The description is
// a copy and outlives the track.
std::string Parse(const std::string& text) {
    Track track;
    track.strExpression = text;
    ParseTrackExpression(track);
    return Describe(track.pExprState.get());
}

// Some rows show partial acceptance: value[1] in the middle of an array yields no term while its
// neighbours at 0 and 2 are kept, a loop without numKeys gets -1, and time*2*3 stops at the second
// star and gives 2.
TEST(ParseTrackExpression, RecognisesThreeFormsAndNothingElse) {
    struct Case {
        const char* text;
        // Empty means that the parse must leave no state at all.
        std::optional<ExprState> result;
    } cases[] = {
        {"[wiggle(3,20)[0],wiggle(3,20)[1]]", Wiggles({{0, 3, 20}, {1, 3, 20}})},
        {"[wiggle(2,5)[0], value[1], wiggle(1,8)[2]]", Wiggles({{0, 2, 5}, {2, 1, 8}})},
        {"[ Wiggle( 2.5 , 1e1 )[0] ]  ", Wiggles({{0, 2.5f, 10}})},
        {"loopOut(type=\"cycle\",numKeys=0)", Loop(kLoopOut, kLoopCycle, 0)},
        {"loopout(type=\"pingpong\",numKeys=2)", Loop(kLoopOut, kLoopPingpong, 2)},
        {"loopOut(type=\"cycle\")", Loop(kLoopOut, kLoopCycle, -1)},
        {"loopIn(type=\"cycle\",numKeys=0)", Loop(kLoopIn, kLoopCycle, 0)},
        {"loopOutDuration(type=\"offset\",numKeys=1)", Loop(kLoopOutDuration, kLoopOffset, 1)},
        {"loopInDuration(type=\"continue\")", Loop(kLoopInDuration, kLoopContinue, -1)},
        {"loopOut(type=\"cycle\",numKeys=3) ", Loop(kLoopOut, kLoopCycle, 3)},   // ")" followed by a blank
        {"time*30", Time(30)},
        {"Time * 12.5", Time(12.5f)},
        {"time*5", Time(5)},
        {"time*5 ", Time(5)},
        {"time*0.5", Time(0.5f)},
        {"time*.5", Time(0.5f)},
        {"time*2*3", Time(2)},
        {"time*-2", Time(2)},   // the sign is never part of the number
        {"wiggle(3,20)", std::nullopt},                  // not an array
        {"[wiggle(3,20)[1]]", std::nullopt},             // index 1 in place 0
        {"[wiggle(3,20,2)[0]]", std::nullopt},           // three arguments
        {"[wiggle(1,1)[0],wiggle(1,1)[1],wiggle(1,1)[2],wiggle(1,1)[0]]", std::nullopt},  // four items
        {"[wiggle(1,1)[1],wiggle(1,1,1)[1]]", std::nullopt},   // every item fails
        {"[]", std::nullopt},
        {"[wiggle(3,20)[0]", std::nullopt},              // no closing bracket
        {"loopOut(\"cycle\")", std::nullopt},            // no key
        {"loopOut(type = \"cycle\")", std::nullopt},     // the key is "type "
        {"loopOut(type=\"cycle\", numKeys=1)", std::nullopt},   // the key is " numKeys"
        {"loopOut(type=\"bounce\")", std::nullopt},      // unknown type
        {"loopOut(type=cycle)", std::nullopt},           // type without its quotes
        {"loopOut(type=\"cycle\",speed=2)", std::nullopt},
        {"loopOut()", std::nullopt},
        {"loopOutDuration", std::nullopt},
        {"time", std::nullopt},
        {"time*", std::nullopt},
        {"time*x", std::nullopt},
        {" [wiggle(3,20)[0]]", std::nullopt},            // leading blanks fit no form
        {" loopOut(type=\"cycle\")", std::nullopt},
        {" time*30", std::nullopt},
        {"value + 10", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string expected = c.result ? Describe(&*c.result) : "none";
        EXPECT_EQ(Parse(c.text), expected) << c.text;
    }
}

TEST(ParseTrackExpression, EachParseReplacesTheState) {
    Track track;
    track.strExpression = "time*3";
    ParseTrackExpression(track);
    // Without a state here, the null check after the second parse would prove nothing.
    ASSERT_NE(track.pExprState, nullptr);
    track.strExpression.clear();
    ParseTrackExpression(track);
    EXPECT_EQ(track.pExprState, nullptr);
    // Builds a state again, because the next check is about unrecognised text dropping it, not
    // about empty text as above.
    track.strExpression = "time*3";
    ParseTrackExpression(track);
    track.strExpression = "loopOut(\"cycle\")";
    ParseTrackExpression(track);
    EXPECT_EQ(track.pExprState, nullptr);
}

TEST(ExpressionText, SkipsBlanksAndUnprintableBytes) {
    // Blank, tab, 0x01 and 0x80 are passed over, so the result is the index of x. The text's
    // trailing blank plays no part.
    EXPECT_EQ(SkipBlanksForward(" \t\x01\x80x "), 4);
    // With nothing but blanks the answer is the length, one past the last character.
    EXPECT_EQ(SkipBlanksForward(" \r\n"), 3);
    EXPECT_EQ(SkipBlanksBackward("ab \xff\x7f", 4), 1);
    EXPECT_EQ(SkipBlanksBackward("ab", 99), 1);   // from beyond the end
    // Backwards, -1 means that nothing but blanks was found, and a start of -1 gives it too.
    EXPECT_EQ(SkipBlanksBackward("   ", 2), -1);
    EXPECT_EQ(SkipBlanksBackward("ab", -1), -1);
}

TEST(ExpressionText, Splitting) {
    using Pieces = std::vector<std::string>;
    // Empty pieces are dropped, whether leading, trailing or between two separators, but the blank
    // inside a piece stays.
    EXPECT_EQ(SplitText(",a,,b c,", ','), (Pieces{"a", "b c"}));
    EXPECT_EQ(SplitText(",,", ','), Pieces{});
    // Inside is one flag: the first ")" ends it, however deep the nesting.
    EXPECT_EQ(SplitOutsideParens("f(a,b),g(c(d,e),h),i", ','),
              (Pieces{"f(a,b)", "g(c(d,e)", "h)", "i"}));
    EXPECT_EQ(RemoveAll("((1,2))", "("), "1,2))");
    EXPECT_EQ(RemoveAll("abcabc", "bc"), "aa");
}

// Both readers take the longest numeric prefix and give 0 if there is none. The integer one stops
// at the point or exponent, so 1.5E+2 reads as 1 but as 150 for the real one, and it clamps to the
// int32 range instead of wrapping.
TEST(ExpressionText, Numbers) {
    struct Case {
        const char* text;
        int32_t integer;
        float real;
    } cases[] = {
        {"42", 42, 42},
        {"  -7.5e1x", -7, -75},
        {"+3", 3, 3},
        {".5", 0, 0.5f},
        {"5.", 5, 5},
        {"2e", 2, 2},          // an exponent needs digits
        {"1.5E+2", 1, 150},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"", 0, 0},
        {"- 4", 0, 0},
        {"99999999999", INT32_MAX, 99999999999.0f},
        {"-2147483648", INT32_MIN, -2147483648.0f},
        {"-99999999999", INT32_MIN, -99999999999.0f},
        {"1e-50", 1, 0},       // below the float range: 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntegerValue(c.text), c.integer) << c.text;
        // The comparison is exact, except that zeros of either sign count as equal.
        EXPECT_EQ(RealValue(c.text), c.real) << c.text;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(RealValue("1e39"), inf);
    // This exponent is beyond the range of a double as well, and the sign must survive the
    // overflow.
    EXPECT_EQ(RealValue("-1e400"), -inf);
    EXPECT_EQ(RealValue("0.0001e-400"), 0.0f);
    EXPECT_EQ(RealValue("1e99999999999999999999"), inf);
    // The midpoint lies between the largest float, 2^128 - 2^104, and 2^128. Ties round to even,
    // which here means up to infinity. The next line's value is that largest float itself and must
    // stay finite.
    EXPECT_EQ(RealValue("340282356779733661637539395458142568448"), inf);   // 2^128 - 2^103: the midpoint
    EXPECT_EQ(RealValue("340282346638528859811704183484516925440"), std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace mova
