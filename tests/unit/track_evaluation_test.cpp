#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "animation/expression.h"
#include "animation/matrix_math.h"
#include "animation/track_evaluation.h"
#include "layer_tree.h"

namespace mova {
namespace {

using test::Near;
using test::SetSamples;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<Keyframe> KeysAt(std::initializer_list<float> times) {
    std::vector<Keyframe> keys;
    for (float t : times) keys.push_back(Keyframe{t, {}, 0, 0, 0, {}, {}});
    return keys;
}

void SetExpression(Track& track, const std::string& text) {
    track.strExpression = text;
    ParseTrackExpression(track);
}

// Evaluation through both sample searches: the bisection where the samples
// allow it, the scan always.
class Evaluate : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { delete noise; }

    Vec3 At(float t, Vec3 start = {}) {
        track.bSamplesAscending = GetParam() && SamplesAscending(track.vecSamples);
        EvaluateTrack(node, track, keys, t, &start, nullptr, noise);
        return start;
    }
    Quaternion OrientationAt(float t) {
        track.bSamplesAscending = GetParam() && SamplesAscending(track.vecSamples);
        Quaternion q;
        EvaluateTrack(node, track, keys, t, nullptr, &q, noise);
        return q;
    }

    Node node;
    Track track;
    std::vector<Keyframe> keys;
    NoiseTable* noise = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Searches, Evaluate, ::testing::Values(false, true),
                         [](const auto& search) { return search.param ? "Bisect" : "Scan"; });

TEST_P(Evaluate, InterpolatesBetweenSamplesAndHoldsTheEnds) {
    SetSamples(track, {{1, 0, 0, 0}, {2, 10, 20, 30}});
    struct Case {
        float t;
        Vec3 value;
    } cases[] = {
        {0.5f, {0, 0, 0}},      // before the first sample
        {1.0f, {0, 0, 0}},      // exactly on a sample
        {1.5f, {5, 10, 15}},
        {2.0f, {10, 20, 30}},
        {9.0f, {10, 20, 30}},   // after the last
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(At(c.t, {7, 7, 7}), c.value, 0)) << c.t;

    SetSamples(track, {{1, 4, 5, 6}});
    for (float t : {0.0f, 1.0f, 5.0f}) EXPECT_TRUE(Near(At(t), {4, 5, 6}, 0)) << t;
}

TEST_P(Evaluate, UnorderedSamplesPairTheLastEarlierWithTheFirstLater) {
    // At 2.5 the last sample at or before it in list order is the one at 1 s,
    // the first one after it the one at 3 s: the sample at 2 s takes no part.
    SetSamples(track, {{2, 0, 0, 0}, {1, 10, 0, 0}, {3, 30, 0, 0}});
    EXPECT_TRUE(Near(At(2.5f), {25, 0, 0}, 0));
    EXPECT_TRUE(Near(At(1.5f), {5, 0, 0}, 0));
}

TEST_P(Evaluate, TimeThatIsNotANumberWritesNothing) {
    SetSamples(track, {{0, 1, 1, 1}, {1, 2, 2, 2}, {2, 3, 3, 3}});
    EXPECT_TRUE(Near(At(kNaN, {7, 8, 9}), {7, 8, 9}, 0));
    track.vecSamples[1].fTime = kNaN;   // a sample that compares with nothing is passed over
    EXPECT_TRUE(Near(At(1.5f), {2.5f, 2.5f, 2.5f}, 0));
}

TEST_P(Evaluate, OrientationsInterpolateSpherically) {
    const float kDegrees22_5 = 0.39269908f;
    SetSamples(track, {{1, 0, 0, 0}, {2, 0, 90, 0}});
    Quaternion q = OrientationAt(1.5f);
    EXPECT_NEAR(q.x, 0, 1e-6f);
    EXPECT_NEAR(q.y, std::sin(kDegrees22_5), 1e-6f);
    EXPECT_NEAR(q.z, 0, 1e-6f);
    EXPECT_NEAR(q.w, std::cos(kDegrees22_5), 1e-6f);

    // 45 and 405 degrees give opposite quaternions of one rotation.
    SetSamples(track, {{1, 0, 45, 0}, {2, 0, 405, 0}});
    Matrix4 expected = RotationY(2 * kDegrees22_5);
    for (float t : {1.0f, 1.25f, 1.5f, 2.0f}) {
        Matrix4 actual = RotationMatrix(OrientationAt(t));
        for (int i = 0; i < 16; ++i) ASSERT_NEAR(actual.m[i], expected.m[i], 1e-5f) << t;
    }
}

TEST_P(Evaluate, TimeProductAddsToTheStartAndIgnoresTheSamples) {
    SetSamples(track, {{0, 50, 50, 50}, {10, 60, 60, 60}});
    SetExpression(track, "time*2.5");
    EXPECT_TRUE(Near(At(2.0f, {1, 2, 3}), {6, 7, 8}, 0));
    // An orientation has no vector to add to: it stays the identity.
    Quaternion q = OrientationAt(2.0f);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 0);
    EXPECT_EQ(q.w, 1);
}

TEST_P(Evaluate, WigglesMoveTheStartUnlessSamplesReplaceIt) {
    SetExpression(track, "[wiggle(1.5,10)[0],value[1],wiggle(3,2)[2]]");
    float x = 2 * 10.0f * 0.328125f;   // the noise at 1.5 * 0.25 / 1.5
    float z = 2 * 2.0f * 0.5f;         // the noise at 3 * 0.25 / 1.5
    EXPECT_TRUE(Near(At(0.25f, {1, 2, 3}), {1 + x, 2, 3 + z}, 0));
    EXPECT_TRUE(Near(At(0.0f, {1, 2, 3}), {1, 2, 3}, 0));
    // The samples overwrite all three components, offsets included.
    SetSamples(track, {{0, 5, 5, 5}, {1, 5, 5, 5}});
    EXPECT_TRUE(Near(At(0.25f, {1, 2, 3}), {5, 5, 5}, 0));
}

TEST_P(Evaluate, LoopOutReadsTheSamplesAtTheLoopedTime) {
    // The value of each sample is its time, so the result shows the time read.
    SetSamples(track, {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}});
    keys = KeysAt({0, 1, 3});
    SetExpression(track, "loopOut(type=\"cycle\",numKeys=1)");
    EXPECT_TRUE(Near(At(4.0f), {2, 0, 0}, 0));
    SetExpression(track, "loopOut(type=\"pingpong\",numKeys=1)");
    EXPECT_TRUE(Near(At(3.5f), {2.5f, 0, 0}, 0));
}

TEST_P(Evaluate, VideoLayersShiftTheirSampleTimes) {
    SetSamples(track, {{0, 0, 0, 0}, {1, 10, 0, 0}});
    node.fTime[0] = 5, node.fTime[2] = 2;
    EXPECT_TRUE(Near(At(0.5f), {5, 0, 0}, 0));   // not a video: times as stored
    node.bIsMp4 = true;
    EXPECT_TRUE(Near(At(3.5f), {5, 0, 0}, 0));   // samples at 3 and 4 s
    node.fTime[2] = 5;
    EXPECT_TRUE(Near(At(5.5f), {5, 0, 0}, 0));   // no offset: shifted by the in time
    node.fTime[2] = 5.0005f;
    EXPECT_TRUE(Near(At(5.5f), {5, 0, 0}, 0));
    EXPECT_TRUE(Near(At(4.0f), {0, 0, 0}, 0));
}

TEST(RemapLoopTime, LoopsAfterTheLastKeyOnly) {
    const std::vector<Keyframe> keys = KeysAt({0, 1, 3});
    struct Case {
        const char* expression;
        float t, remapped;
    } cases[] = {
        {"loopOut(type=\"cycle\",numKeys=1)", 4.0f, 2.0f},   // span 1..3, one second past its end
        {"loopOut(type=\"cycle\",numKeys=1)", 6.5f, 2.5f},
        {"loopOut(type=\"pingpong\",numKeys=1)", 3.5f, 2.5f},   // first period backwards
        {"loopOut(type=\"pingpong\",numKeys=1)", 5.5f, 1.5f},   // second forwards
        {"loopOut(type=\"pingpong\",numKeys=1)", 7.5f, 2.5f},
        {"loopOut(type=\"cycle\",numKeys=0)", 4.0f, 1.0f},      // all keys: span 0..3
        {"loopOut(type=\"cycle\",numKeys=0)", 7.5f, 1.5f},
        {"loopOut(type=\"pingpong\",numKeys=0)", 4.0f, 2.0f},
        {"loopOut(type=\"cycle\",numKeys=2)", 4.0f, 1.0f},
        {"loopOut(type=\"cycle\",numKeys=1)", 2.0f, 2.0f},   // before the last key
        {"loopOut(type=\"cycle\",numKeys=1)", 3.0f, 3.0f},   // on it
        {"loopOut(type=\"cycle\")", 4.0f, 4.0f},             // no numKeys: never
        {"loopOut(type=\"cycle\",numKeys=3)", 4.0f, 4.0f},   // not fewer than the keys
        {"loopOut(type=\"cycle\",numKeys=-5)", 4.0f, 4.0f},
        {"loopOut(type=\"offset\",numKeys=1)", 4.0f, 4.0f},
        {"loopOut(type=\"continue\",numKeys=1)", 4.0f, 4.0f},
        {"loopIn(type=\"cycle\",numKeys=1)", 4.0f, 4.0f},
        {"loopOutDuration(type=\"cycle\",numKeys=1)", 4.0f, 4.0f},
        {"time*2", 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        Track track;
        SetExpression(track, c.expression);
        EXPECT_EQ(RemapLoopTime(track, keys, c.t), c.remapped) << c.expression << " at " << c.t;
    }
}

TEST(RemapLoopTime, DegenerateSpansAndTimesStayDefined) {
    Track track;
    SetExpression(track, "loopOut(type=\"pingpong\",numKeys=1)");
    EXPECT_EQ(RemapLoopTime(track, KeysAt({0, 3, 3}), 4.0f), 4.0f);   // zero span
    EXPECT_EQ(RemapLoopTime(track, KeysAt({4, 3}), 5.0f), 5.0f);      // negative span
    EXPECT_EQ(RemapLoopTime(track, {}, 5.0f), 5.0f);
    EXPECT_TRUE(std::isnan(RemapLoopTime(track, KeysAt({0, 1, 3}), kNaN)));
    EXPECT_TRUE(std::isnan(RemapLoopTime(track, KeysAt({0, 1, 3}), kInf)));
    EXPECT_EQ(RemapLoopTime(track, KeysAt({0, kNaN}), 4.0f), 4.0f);
    EXPECT_EQ(RemapLoopTime(track, KeysAt({kNaN, 3}), 4.0f), 4.0f);
    for (float t : {1e30f, 3e38f, 16777217.0f}) {
        float r = RemapLoopTime(track, KeysAt({0, 1, 3}), t);
        EXPECT_TRUE(r >= 1.0f && r <= 3.0f) << t << " gave " << r;
    }
    // A state without its text does not loop.
    track.strExpression.clear();
    EXPECT_EQ(RemapLoopTime(track, KeysAt({0, 1, 3}), 4.0f), 4.0f);
}

// The inspector reports these verdicts as what the player does: a loop that
// loops must change the time past its last key, any other must not.
TEST(JudgeLoop, TellsWhetherAndWhyAnExpressionLoops) {
    using V = LoopVerdict;
    struct Case {
        const char* expression;
        std::vector<Keyframe> keys;
        V verdict;
    } cases[] = {
        {"loopOut(type=\"cycle\",numKeys=1)", KeysAt({0, 1, 3}), V::kLoops},
        {"loopOut(type=\"pingpong\",numKeys=0)", KeysAt({0, 1, 3}), V::kLoops},
        {"loopIn(type=\"cycle\",numKeys=1)", KeysAt({0, 1, 3}), V::kNotLoopOut},
        {"loopOutDuration(type=\"cycle\",numKeys=1)", KeysAt({0, 1, 3}), V::kNotLoopOut},
        {"loopOut(type=\"offset\",numKeys=1)", KeysAt({0, 1, 3}), V::kTypeDoesNotLoop},
        {"loopOut(type=\"cycle\",numKeys=1)", {}, V::kNoKeyframes},
        {"loopOut(type=\"cycle\")", KeysAt({0, 1, 3}), V::kNoNumKeys},
        {"loopOut(type=\"cycle\",numKeys=-5)", KeysAt({0, 1, 3}), V::kNoNumKeys},
        {"loopOut(type=\"cycle\",numKeys=3)", KeysAt({0, 1, 3}), V::kTooManyKeys},
        {"loopOut(type=\"cycle\",numKeys=1)", KeysAt({0, 3, 3}), V::kNoSpan},
        {"loopOut(type=\"cycle\",numKeys=1)", KeysAt({4, 3}), V::kNoSpan},
        {"loopOut(type=\"cycle\",numKeys=1)", KeysAt({0, kNaN}), V::kNoSpan},
    };
    for (const Case& c : cases) {
        Track track;
        SetExpression(track, c.expression);
        ASSERT_NE(track.pExprState, nullptr) << c.expression;
        EXPECT_EQ(JudgeLoop(*track.pExprState, c.keys), c.verdict) << c.expression;
        const float past = c.keys.empty() ? 5.0f : 5.5f;
        const bool remapped = RemapLoopTime(track, c.keys, past) != past;
        EXPECT_EQ(remapped, c.verdict == V::kLoops) << c.expression;
    }
}

TEST(SampleSearch, BisectionFindsWhatTheScanFinds) {
    std::mt19937 random(7u);
    std::uniform_int_distribution<int> step(0, 3);   // repeated times included
    std::uniform_int_distribution<int> count(0, 40);
    for (int round = 0; round < 3000; ++round) {
        std::vector<SerialSample> samples(count(random));
        float time = -2.0f;
        for (SerialSample& s : samples) s.fTime = time += 0.25f * step(random);
        ASSERT_TRUE(SamplesAscending(samples));
        float shift = round % 3 == 0 ? 1.5f : 0.0f;
        std::uniform_real_distribution<float> query(-4.0f, time + 4.0f);
        std::vector<float> queries{query(random), query(random), -kInf, kInf, kNaN};
        for (const SerialSample& s : samples) queries.push_back(s.fTime + shift);
        for (float q : queries) {
            SampleBracket scan = ScanSamples(samples, shift, q);
            SampleBracket bisect = BisectSamples(samples, shift, q);
            ASSERT_EQ(scan.lower, bisect.lower) << "round " << round << " time " << q;
            ASSERT_EQ(scan.upper, bisect.upper) << "round " << round << " time " << q;
        }
    }
}

// The searches that remember where they ended, and the inline reading of a
// remembered segment, against the bisection and the full evaluation: forward
// playback, seeks anywhere (before, inside and past the samples), repeated
// and not-a-number times, over evenly and unevenly spaced samples.
TEST(SampleSearch, RememberedSegmentsFindWhatTheBisectionFinds) {
    std::mt19937 random(5u);
    std::uniform_int_distribution<int> step(0, 4);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    for (int round = 0; round < 400; ++round) {
        Node node;
        Track track;
        std::vector<Keyframe> keys;
        const bool even = round % 2 == 0;
        float time = -1.0f;
        for (int i = 0; i < 1 + round % 37; ++i) {
            time += even ? 1.0f / 30.0f : 0.05f * static_cast<float>(step(random));
            track.vecSamples.push_back({time, {value(random), value(random), value(random)}});
        }
        PrepareSampleSearch(track);
        ASSERT_TRUE(track.bSamplesAscending);
        std::uniform_real_distribution<float> anywhere(-2.0f, time + 2.0f);
        float playing = -1.5f;
        for (int query = 0; query < 200; ++query) {
            float t = query % 4 == 3 ? anywhere(random) : (playing += 1.0f / 60.0f);
            if (query % 50 == 49) t = kNaN;
            SampleBracket expected = BisectSamples(track.vecSamples, 0.0f, t);
            SampleBracket found = FindSamples(track, 0.0f, t);
            ASSERT_EQ(found.lower, expected.lower) << round << " at " << t;
            ASSERT_EQ(found.upper, expected.upper) << round << " at " << t;

            Vec3 full{7, 7, 7}, inline_{7, 7, 7};
            NoiseTable* noise = nullptr;
            EvaluateTrack(node, track, keys, t, &full, nullptr, noise);
            if (EvaluateInRememberedSegment(node, track, t, inline_)) {
                ASSERT_EQ(std::memcmp(&full, &inline_, sizeof(Vec3)), 0) << round << " at " << t;
            }
        }
    }
}

// The segment readings that a frame's walk keeps beside its cursors (one
// component of a vector, an orientation with its rotations and arc formed
// on entering a segment) against the full evaluation, to the bit, over
// playback that steps, stands still, jumps and reverses: samples repeated
// (the arc too short for its sine), turned by a full turn (the quaternion
// negated) and far apart.
TEST(SampleSearch, SegmentsKeptBesideTheCursorReadWhatTheFullEvaluationReads) {
    std::mt19937 random(11u);
    std::uniform_real_distribution<float> angle(-400.0f, 400.0f);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int round = 0; round < 60; ++round) {
        Node node;
        Track track;
        std::vector<Keyframe> keys;
        float time = 0.0f;
        Vec3 previous{};
        for (int i = 0; i < 2 + round % 23; ++i) {
            time += round % 2 ? 1.0f / 30.0f : 0.01f + 0.1f * static_cast<float>(kind(random));
            Vec3 v{angle(random), angle(random), angle(random)};
            if (i > 0 && kind(random) == 0) v = previous;
            if (i > 0 && kind(random) == 1) v = {previous.x + 360.0f, previous.y, previous.z};
            track.vecSamples.push_back({time, v});
            previous = v;
        }
        PrepareSampleSearch(track);
        track.pOrientationPair = std::make_unique<OrientationPair>();
        TrackCursor cursor = CursorOf(track);
        OrientationSegment segment;
        float t = -0.1f;
        for (int query = 0; query < 300; ++query) {
            const int move = query % 17;
            t = move == 16 ? t - 0.3f : move == 8 ? t : move == 12 ? t + 0.5f : t + 1.0f / 60.0f;
            Vec3 full{};
            Quaternion fullOrientation;
            NoiseTable* noise = nullptr;
            EvaluateTrack(node, track, keys, t, &full, nullptr, noise);
            EvaluateTrack(node, track, keys, t, nullptr, &fullOrientation, noise);
            Quaternion kept;
            if (EvaluateOrientationInSegment(cursor, segment, t, kept)) {
                ASSERT_EQ(std::memcmp(&kept, &fullOrientation, sizeof(Quaternion)), 0) << round << " at " << t;
                const float components[3] = {full.x, full.y, full.z};
                for (int c = 0; c < 3; ++c) {
                    float value = 0;
                    ASSERT_TRUE(EvaluateComponentInSegment(cursor, t, c, value));
                    ASSERT_EQ(std::memcmp(&value, &components[c], sizeof(float)), 0) << round << " at " << t;
                }
            } else {
                // As the walk does: the full search moves the cursor.
                cursor.nCursor = track.nSearchCursor;
            }
        }
    }
}

// A track's samples seen `stride` apart among other tracks' (a layer's
// tracks laid out time by time) read exactly as the same samples together:
// every search, the full and the inline evaluation, the orientation, and
// the editing calls, which take the samples into storage of the track's own.
TEST(SampleSearch, SamplesSeenApartReadAsSamplesTogether) {
    std::mt19937 random(3u);
    std::uniform_int_distribution<int> step(0, 3);   // repeated times included
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    constexpr size_t kTracks = 3;
    for (int round = 0; round < 60; ++round) {
        const size_t count = 2 + static_cast<size_t>(round) % 29;
        std::vector<SerialSample> rows(count * kTracks);
        Track together[kTracks], apart[kTracks];
        for (size_t k = 0; k < kTracks; ++k) {
            float time = -1.0f;
            for (size_t i = 0; i < count; ++i) {
                // The last track out of order now and then: scanned, not bisected.
                time += k == 2 && round % 3 == 0 && i == count / 2 ? -0.5f : 0.05f * static_cast<float>(step(random));
                const SerialSample s{time, {value(random), value(random), value(random)}};
                rows[i * kTracks + k] = s;
                together[k].vecSamples.push_back(s);
            }
            apart[k].vecSamples.View(rows.data() + k, count, kTracks);
            PrepareSampleSearch(together[k]);
            PrepareSampleSearch(apart[k]);
            ASSERT_EQ(apart[k].bSamplesAscending, together[k].bSamplesAscending);
            together[k].pOrientationPair = std::make_unique<OrientationPair>();
            apart[k].pOrientationPair = std::make_unique<OrientationPair>();
        }
        Node node;
        std::vector<Keyframe> keys;
        float t = -1.2f;
        for (int query = 0; query < 120; ++query) {
            t = query % 9 == 8 ? value(random) / 50.0f : query % 31 == 30 ? kNaN : t + 1.0f / 60.0f;
            for (size_t k = 0; k < kTracks; ++k) {
                const TrackSamples& a = apart[k].vecSamples;
                const TrackSamples& b = together[k].vecSamples;
                const SampleBracket scan = ScanSamples(a, 0.0f, t), expected = ScanSamples(b, 0.0f, t);
                ASSERT_EQ(scan.lower, expected.lower);
                ASSERT_EQ(scan.upper, expected.upper);
                if (together[k].bSamplesAscending) {
                    const SampleBracket bisect = BisectSamples(a, 0.0f, t);
                    ASSERT_EQ(bisect.lower, expected.lower);
                    ASSERT_EQ(bisect.upper, expected.upper);
                }
                Vec3 va{7, 7, 7}, vb{7, 7, 7}, ia{7, 7, 7}, ib{7, 7, 7};
                Quaternion qa, qb;
                NoiseTable* noise = nullptr;
                EvaluateTrack(node, apart[k], keys, t, &va, &qa, noise);
                EvaluateTrack(node, together[k], keys, t, &vb, &qb, noise);
                ASSERT_EQ(std::memcmp(&va, &vb, sizeof(Vec3)), 0) << round << " track " << k << " at " << t;
                ASSERT_EQ(std::memcmp(&qa, &qb, sizeof(Quaternion)), 0) << round << " track " << k << " at " << t;
                ASSERT_EQ(apart[k].nSearchCursor, together[k].nSearchCursor);
                const bool hit = EvaluateInRememberedSegment(node, apart[k], t, ia);
                ASSERT_EQ(hit, EvaluateInRememberedSegment(node, together[k], t, ib));
                ASSERT_EQ(std::memcmp(&ia, &ib, sizeof(Vec3)), 0);
            }
        }
        const SerialSample more{99.0f, {1, 2, 3}};
        apart[1].vecSamples.push_back(more);
        together[1].vecSamples.push_back(more);
        ASSERT_EQ(apart[1].vecSamples.stride(), 1u);
        ASSERT_EQ(apart[1].vecSamples.size(), count + 1);
        EXPECT_EQ(std::memcmp(apart[1].vecSamples.data(), together[1].vecSamples.data(),
                              (count + 1) * sizeof(SerialSample)), 0);
    }
}

TEST(SampleSearch, OnlyFiniteNonDecreasingTimesCountAsAscending) {
    auto times = [](std::initializer_list<float> list) {
        std::vector<SerialSample> samples;
        for (float t : list) samples.push_back({t, {}});
        return samples;
    };
    EXPECT_TRUE(SamplesAscending(times({})));
    EXPECT_TRUE(SamplesAscending(times({1, 1, 2})));
    EXPECT_FALSE(SamplesAscending(times({1, 0.5f})));
    EXPECT_FALSE(SamplesAscending(times({1, kNaN, 2})));
    EXPECT_FALSE(SamplesAscending(times({1, kInf})));
}

}  // namespace
}  // namespace mova
