#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "animation/track_evaluation.h"
#include "model/node_tracks.h"
#include "reader_fixture.h"

namespace mova {
namespace {

using test::DataBytes;
using test::ReaderTest;
using test::Tree;

std::string Frame(const std::string& children) { return "<frame>" + children + "</frame>"; }

void ExpectSample(const SerialSample& s, float t, float x, float y, float z) {
    EXPECT_FLOAT_EQ(s.fTime, t);
    EXPECT_FLOAT_EQ(s.vData.x, x);
    EXPECT_FLOAT_EQ(s.vData.y, y);
    EXPECT_FLOAT_EQ(s.vData.z, z);
}

TEST_F(ReaderTest, KeyframesCarryTimeAndFlagsButNotValuesToTheNextFrame) {
    Tree root = LoadBody(
        "<keyframes category=\"pos\">" +
        Frame("<time>0.5</time><data>1,2,3</data><tan_in>4,5,6</tan_in><tan_out>7,8,9</tan_out>"
              "<flags>3</flags><interpolation_in>1</interpolation_in><interpolation_out>2</interpolation_out>") +
        "<note>skipped</note>" + Frame("<data>10</data><bogus>1</bogus><time/>") +
        Frame("<time>2</time><flags>0</flags>") + "</keyframes>");
    ASSERT_TRUE(root);
    const auto& keys = root->vecKeyPos;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FLOAT_EQ(keys[0].fTime, 0.5f);
    EXPECT_FLOAT_EQ(keys[0].vTanOut.z, 9);
    EXPECT_FLOAT_EQ(keys[1].fTime, 0.5f);   // no time: the previous frame's
    EXPECT_EQ(keys[1].nFlags, 3);           // no flags: the previous frame's
    EXPECT_EQ(keys[1].nInterpolationIn, 1);
    EXPECT_EQ(keys[1].nInterpolationOut, 2);
    EXPECT_FLOAT_EQ(keys[1].vData.x, 10);
    EXPECT_FLOAT_EQ(keys[1].vData.y, 0);    // values and tangents start at zero in every frame
    EXPECT_FLOAT_EQ(keys[1].vTanIn.x, 0);
    EXPECT_FLOAT_EQ(keys[2].fTime, 2);
    EXPECT_EQ(keys[2].nFlags, 0);
}

TEST_F(ReaderTest, EveryCategoryFillsItsOwnListAndTrack) {
    struct Case {
        const char* category;
        std::vector<Keyframe> Node::*keys;
        Track Node::*track;
        float x, y, z;   // the sample that "data" 40, 50, 60 gives
    } cases[] = {
        {"pos", &Node::vecKeyPos, &Node::trackPos, 40, 50, 60},
        {"rotate", &Node::vecKeyRotate, &Node::trackRotate, 0, 0, 40},
        {"rotateX", &Node::vecKeyRotateX, &Node::trackRotateX, 40, 0, 0},
        {"rotateY", &Node::vecKeyRotateY, &Node::trackRotateY, 0, 40, 0},
        {"scale", &Node::vecKeyScale, &Node::trackScale, 0.4f, 0.5f, 0.6f},
        {"anchorpoint", &Node::vecKeyAnchorPoint, &Node::trackAnchorPoint, 40, 50, 60},
        {"orientation", &Node::vecKeyOrientation, &Node::trackOrientation, 40, 50, 60},
        {"alpha", &Node::vecKeyAlpha, &Node::trackAlpha, 40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        std::string cat = c.category;
        Tree root = LoadBody("<keyframes category=\"" + cat + "\">" + Frame("<time>1</time><data>40, 50, 60</data>") +
                             "</keyframes><keyframes_serial category=\"" + cat + "\">" +
                             Frame("<time>1</time><data>40, 50, 60</data>") + "</keyframes_serial>");
        ASSERT_TRUE(root);
        const auto& keys = (*root).*(c.keys);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_FLOAT_EQ(keys[0].vData.z, 60);   // keyframe values are kept as given, "scale" too
        const Track& track = (*root).*(c.track);
        ASSERT_EQ(track.vecSamples.size(), 1u);
        ExpectSample(track.vecSamples[0], 1, c.x, c.y, c.z);
        int lists = 0, tracks = 0;
        for (const NodeTrack& t : kNodeTracks) {
            lists += !((*root).*(t.keyframes)).empty();
            tracks += !((*root).*(t.track)).vecSamples.empty();
        }
        EXPECT_EQ(lists, 1);
        EXPECT_EQ(tracks, 1);
    }
}

TEST_F(ReaderTest, SerialFrames) {
    Tree root = LoadBody(
        "<keyframes_serial category=\"rotate\"><expression>loopOut(\"cycle\") &amp; more</expression>" +
        Frame("<time>0.25</time><data>45</data>") + Frame("<data>x</data>") + Frame("<time>1</time>") +
        "<expression/></keyframes_serial>"
        "<keyframes_serial category=\"pos\">" + Frame("<time>3</time><data>1,2</data>") + "</keyframes_serial>");
    ASSERT_TRUE(root);
    const auto& rotate = root->trackRotate.vecSamples;
    ASSERT_EQ(rotate.size(), 3u);
    ExpectSample(rotate[0], 0.25f, 0, 0, 45);
    ExpectSample(rotate[1], 0.25f, 0, 0, 0);   // unreadable data, time carried over
    ExpectSample(rotate[2], 1, 0, 0, 0);       // no data at all
    EXPECT_EQ(root->trackRotate.strExpression.str(), "loopOut(\"cycle\") & more");
    EXPECT_EQ(root->trackRotate.pExprState, nullptr);   // built later, by the animation set-up
    ASSERT_EQ(root->trackPos.vecSamples.size(), 1u);
    ExpectSample(root->trackPos.vecSamples[0], 3, 1, 2, 0);
}

TEST_F(ReaderTest, ScaleSamplesAreDividedByAHundredOverTheWholeTrack) {
    Tree root = LoadBody("<keyframes_serial category=\"scale\">" + Frame("<time>0</time><data>50, 50, 100</data>") +
                         "</keyframes_serial><keyframes_serial category=\"scale\">" +
                         Frame("<time>1</time><data>200,200,200</data>") + "</keyframes_serial>");
    ASSERT_TRUE(root);
    const auto& samples = root->trackScale.vecSamples;
    ASSERT_EQ(samples.size(), 2u);
    // The second element divides what the first had already divided.
    ExpectSample(samples[0], 0, 0.005f, 0.005f, 0.01f);
    ExpectSample(samples[1], 1, 2, 2, 2);
}

// A side data file holding one block of each kind after its header word.
struct SideFile {
    DataBytes bytes;
    int32_t keys, full, single;
};

SideFile MakeSideFile() {
    SideFile f;
    f.bytes.Int(0x12345678);
    f.keys = f.bytes.Offset();
    f.bytes.Int(2).Floats({0, 1, 2, 3}).Floats({0.5f, 4, 5, 6});
    f.full = f.bytes.Offset();
    f.bytes.Int(2).Floats({0, 100, 50, 25}).Floats({1, 200, 100, 50});
    f.single = f.bytes.Offset();
    f.bytes.Int(3).Floats({0, 10}).Floats({1, 20}).Floats({2, 30});
    return f;
}

std::string Data(int32_t offset) { return " data=\"" + std::to_string(offset) + " 0\""; }

// Every component exactly as a float division by 100 rounds it, and every
// time's bits untouched, whatever they hold: the scale track alone, and laid
// out time by time among other tracks of its count at each end of a row.
TEST_F(ReaderTest, ScaleBlocksDivideTheValuesAndKeepTheTimesToTheBit) {
    const float nan = std::bit_cast<float>(0x7fa00001u);   // a signalling NaN's payload
    const float entries[][4] = {
        {0.0f, 50, 3, 7},
        {-0.0f, 1e-38f, -1e-45f, 3.4e38f},
        {1e-40f, 0.7f, 123456.7f, -0.0f},
        {nan, std::numeric_limits<float>::infinity(), nan, 1},
    };
    const std::vector<std::string> others = {"pos", "rotate", "rotateX", "rotateY", "anchorpoint", "orientation", "alpha"};
    struct Case {
        const char* what;
        size_t before, after;   // how many of `others` come before the scale track's element, and after it
    } cases[] = {{"alone", 0, 0}, {"first of eight", 0, 7}, {"last of eight", 7, 0}, {"among three", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataBytes bytes;
        bytes.Int(0);
        const auto element = [&](const std::string& category) {
            const int32_t block = bytes.Offset();
            bytes.Int(4);
            const bool single = category.rfind("rotate", 0) == 0 || category == "alpha";
            for (int i = 0; i < 4; ++i) {
                bytes.Float(static_cast<float>(i)).Float(2);
                if (!single) bytes.Floats({3, 4});
            }
            return "<keyframes_serial category=\"" + category + "\"" + Data(block) + "/>";
        };
        std::string body;
        for (size_t k = 0; k < c.before; ++k) body += element(others[k]);
        const int32_t scaleBlock = bytes.Offset();
        bytes.Int(4);
        for (const auto& e : entries) bytes.Floats({e[0], e[1], e[2], e[3]});
        body += "<keyframes_serial category=\"scale\"" + Data(scaleBlock) + "/>";
        for (size_t k = 0; k < c.after; ++k) body += element(others[others.size() - c.after + k]);
        Tree root = LoadBody(body, bytes.bytes());
        ASSERT_TRUE(root);
        const auto& samples = root->trackScale.vecSamples;
        ASSERT_EQ(samples.size(), 4u);
        EXPECT_EQ(samples.stride(), 1 + c.before + c.after);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            volatile float hundred = 100.0f;   // divided at run time, as the reader does
            const float* e = entries[i];
            EXPECT_EQ(std::bit_cast<uint32_t>(samples[i].fTime), std::bit_cast<uint32_t>(e[0]));
            EXPECT_EQ(std::bit_cast<uint32_t>(samples[i].vData.x), std::bit_cast<uint32_t>(e[1] / hundred));
            EXPECT_EQ(std::bit_cast<uint32_t>(samples[i].vData.y), std::bit_cast<uint32_t>(e[2] / hundred));
            EXPECT_EQ(std::bit_cast<uint32_t>(samples[i].vData.z), std::bit_cast<uint32_t>(e[3] / hundred));
        }
        // The tracks beside it keep their values.
        if (c.before + c.after > 0) {
            EXPECT_EQ(root->trackPos.vecSamples[3].vData.x, 2.0f);
        }
    }
}

TEST_F(ReaderTest, BlocksOfTheSideDataFile) {
    SideFile f = MakeSideFile();
    Tree root = LoadBody(
        "<keyframes category=\"pos\"" + Data(f.keys) + "/>"
        "<keyframes category=\"rotate\"" + Data(f.keys) + ">" + Frame("<time>9</time>") + "</keyframes>"
        "<keyframes category=\"alpha\"" + Data(f.keys) + "/>"
        "<keyframes category=\"alpha\"" + Data(f.keys) + "/>"
        "<keyframes_serial category=\"scale\"" + Data(f.full) + "><expression>wiggle(2, 3)</expression></keyframes_serial>"
        "<keyframes_serial category=\"rotateY\"" + Data(f.single) + "/>"
        "<keyframes_serial category=\"pos\" data=\"" + std::to_string(f.full) + "\"/>",
        f.bytes.bytes());
    ASSERT_TRUE(root);
    const auto& keys = root->vecKeyPos;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FLOAT_EQ(keys[1].fTime, 0.5f);
    EXPECT_FLOAT_EQ(keys[1].vData.x, 4);
    EXPECT_FLOAT_EQ(keys[1].vData.z, 6);
    EXPECT_EQ(keys[1].nFlags, 0);
    EXPECT_FLOAT_EQ(keys[1].vTanIn.x, 0);
    ASSERT_EQ(root->vecKeyRotate.size(), 1u);   // its own frames win over the attribute
    EXPECT_FLOAT_EQ(root->vecKeyRotate[0].fTime, 9);
    EXPECT_EQ(root->vecKeyAlpha.size(), 2u);    // the second element finds the list filled

    const auto& scale = root->trackScale.vecSamples;
    ASSERT_EQ(scale.size(), 2u);
    ExpectSample(scale[1], 1, 2, 1, 0.5f);
    EXPECT_EQ(root->trackScale.strExpression.str(), "wiggle(2, 3)");
    const auto& rotateY = root->trackRotateY.vecSamples;
    ASSERT_EQ(rotateY.size(), 3u);
    ExpectSample(rotateY[2], 2, 0, 30, 0);
    EXPECT_TRUE(root->trackPos.vecSamples.empty());   // one integer is not a "data" attribute
}

TEST_F(ReaderTest, BlockCountsAreCheckedAgainstTheFile) {
    struct Case {
        const char* what;
        int32_t count;
        int entriesWritten;
        int tail;              // bytes added (> 0) or cut (< 0) at the end of the file
        int32_t offsetDelta;   // added to the block's offset
        size_t expected;
    } cases[] = {
        {"as many as written", 3, 3, 0, 0, 3},
        {"count past the end", 1000000, 3, 0, 0, 3},
        {"most positive count", INT32_MAX, 3, 0, 0, 3},
        {"half an entry at the end", 1000, 2, 9, 0, 2},
        {"count of 0", 0, 3, 0, 0, 0},
        {"negative count", -5, 3, 0, 0, 0},
        {"most negative count", INT32_MIN, 3, 0, 0, 0},
        {"offset past the end", 3, 3, 0, 1000, 0},
        {"half a count", 3, 0, -2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataBytes bytes;
        bytes.Int(0);
        int32_t offset = bytes.Offset();
        bytes.Int(c.count);
        for (int i = 0; i < c.entriesWritten; ++i) bytes.Floats({float(i), 1, 2, 3});
        std::string data = bytes.bytes();
        if (c.tail > 0) data.append(static_cast<size_t>(c.tail), '\x7f');
        if (c.tail < 0) data.erase(data.size() - static_cast<size_t>(-c.tail));   // only ever shorter
        Tree root = LoadBody("<keyframes_serial category=\"pos\"" + Data(offset + c.offsetDelta) + "/>"
                             "<keyframes category=\"pos\" data=\"-4 0\"/>", data);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->trackPos.vecSamples.size(), c.expected);
        EXPECT_TRUE(root->vecKeyPos.empty());
    }
}

// Offsets at the edges of the 32-bit range read nothing, and no size
// computed from them wraps (on a 32-bit target either); an offset written
// past the range wraps as the scanner reads it, here onto the block at 4.
TEST_F(ReaderTest, BlockOffsetsAtTheEdgesOfTheRange) {
    DataBytes bytes;
    bytes.Int(0).Int(2).Floats({0, 1, 2, 3, 1, 4, 5, 6});
    struct Case {
        const char* data;
        size_t samples;
    } cases[] = {
        {"2147483647 0", 0}, {"2147483644 0", 0}, {"2147483643 0", 0}, {"-1 0", 0},
        {"-2147483648 0", 0}, {"-2147483645 0", 0}, {"4294967300 0", 2}, {"4 0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        RecReset();
        Tree root = LoadBody(std::string("<keyframes_serial category=\"pos\" data=\"") + c.data + "\"/>"
                             "<keyframes category=\"pos\" data=\"" + c.data + "\"/>", bytes.bytes());
        ASSERT_TRUE(root);
        EXPECT_EQ(root->trackPos.vecSamples.size(), c.samples);
        EXPECT_EQ(root->vecKeyPos.size(), c.samples);
    }
}

TEST_F(ReaderTest, OneHostReadPerBlock) {
    DataBytes bytes;
    bytes.Int(0);
    int32_t offset = bytes.Offset();
    bytes.Int(1000);
    for (int i = 0; i < 1000; ++i) bytes.Floats({i / 30.0f, float(i), 0, 0});
    Tree root = LoadBody("<keyframes_serial category=\"pos\"" + Data(offset) + "/>", bytes.bytes());
    ASSERT_TRUE(root);
    ASSERT_EQ(root->trackPos.vecSamples.size(), 1000u);
    ExpectSample(root->trackPos.vecSamples[999], 999 / 30.0f, 999, 0, 0);
    std::vector<std::string> reads;
    for (int i = 0; i < RecCallCount(); ++i) {
        std::string call = RecCall(i);
        if (call.rfind("Vyr_PAKFRead(file#2", 0) == 0) reads.push_back(call);
    }
    std::vector<std::string> expected = {"Vyr_PAKFRead(file#2, 4, 1)", "Vyr_PAKFRead(file#2, 4, 1)",
                                         "Vyr_PAKFRead(file#2, 16000, 1)"};
    EXPECT_EQ(reads, expected);   // header, count, the entries
}

// The reader checks a block's order as it copies it; the search then checks
// only what later elements appended, against the block's last time.
TEST_F(ReaderTest, SampleOrderOfBlocksAndWhatFollowsThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<float> times;
        const char* appendedTime;   // a later element's frame, or null
        bool ascending;
    } cases[] = {
        {"rising", {0, 1, 2}, nullptr, true},
        {"equal times", {0, 1, 1}, nullptr, true},
        {"falling", {0, 2, 1}, nullptr, false},
        {"falling at the start", {1, 0, 2}, nullptr, false},
        {"a NaN", {0, nan, 2}, nullptr, false},
        {"a NaN first", {nan, 1, 2}, nullptr, false},
        {"an infinity last", {0, 1, inf}, nullptr, false},
        {"appended later", {0, 1, 2}, "3", true},
        {"appended equal", {0, 1, 2}, "2", true},
        {"appended earlier", {0, 1, 2}, "1.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataBytes bytes;
        bytes.Int(0);
        const int32_t full = bytes.Offset();
        bytes.Int(static_cast<int32_t>(c.times.size()));
        for (float t : c.times) bytes.Floats({t, 1, 2, 3});
        const int32_t single = bytes.Offset();
        bytes.Int(static_cast<int32_t>(c.times.size()));
        for (float t : c.times) bytes.Floats({t, 4});
        std::string appended;
        if (c.appendedTime) appended = Frame(std::string("<time>") + c.appendedTime + "</time>");
        Tree root = LoadBody("<keyframes_serial category=\"pos\"" + Data(full) + "/>"
                             "<keyframes_serial category=\"rotate\"" + Data(single) + "/>"
                             "<keyframes_serial category=\"pos\">" + appended + "</keyframes_serial>"
                             "<keyframes_serial category=\"rotate\">" + appended + "</keyframes_serial>",
                             bytes.bytes());
        ASSERT_TRUE(root);
        for (Track* track : {&root->trackPos, &root->trackRotate}) {
            ASSERT_EQ(track->vecSamples.size(), c.times.size() + (c.appendedTime ? 1 : 0));
            PrepareSampleSearch(*track);
            EXPECT_EQ(track->bSamplesAscending, c.ascending);
            // Prepared again (nothing known any more), the full check agrees.
            PrepareSampleSearch(*track);
            EXPECT_EQ(track->bSamplesAscending, c.ascending);
        }
        const Vec3 rotated = root->trackRotate.vecSamples[1].vData;   // one value, into z
        EXPECT_EQ(std::vector<float>({rotated.x, rotated.y, rotated.z}), std::vector<float>({0, 0, 4}));
    }
}

// Blocks long enough to be spread and checked several samples at a time,
// with some left over for one by one: every word keeps its bits (a
// signalling NaN's payload, a negative zero, a denormal) and lands in its
// component, and a fall or a NaN at any position, the boundaries between
// the steps included, leaves the block unordered.
TEST_F(ReaderTest, LongBlocksKeepTheirBitsAndAreCheckedAtEveryPosition) {
    constexpr int kCount = 11;
    const float signalling = std::bit_cast<float>(0x7fa00001u);
    auto value = [&](int i) {
        return i == 3 ? signalling : i == 5 ? -0.0f : i == 6 ? std::bit_cast<float>(1u) : i * 1.5f - 4;
    };
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    struct Single {
        const char* category;
        Track Node::* track;
        int lane;   // where the value goes: 1 x, 2 y, 3 z
    };
    const Single singles[] = {{"rotateX", &Node::trackRotateX, 1},
                              {"rotateY", &Node::trackRotateY, 2},
                              {"rotate", &Node::trackRotate, 3}};
    // -1: rising throughout; otherwise the time at that position falls
    // below the one before it, not below the one before that (or, from
    // kCount on, is a NaN there).
    for (int odd = -1; odd < 2 * kCount; ++odd) {
        SCOPED_TRACE(odd);
        if (odd == 0) continue;   // nothing comes before the first time
        std::vector<float> times;
        for (int i = 0; i < kCount; ++i) times.push_back(i * 0.25f);
        if (odd > 0 && odd < kCount) times[odd] -= 0.35f;
        if (odd >= kCount) times[odd - kCount] = signalling;
        const bool ascending = odd < 0;
        DataBytes bytes;
        bytes.Int(0);
        const int32_t full = bytes.Offset();
        bytes.Int(kCount);
        for (int i = 0; i < kCount; ++i) bytes.Floats({times[i], value(i), value(i + 1), value(i + 2)});
        const int32_t single = bytes.Offset();
        bytes.Int(kCount);
        for (int i = 0; i < kCount; ++i) bytes.Floats({times[i], value(i)});
        std::string body = "<keyframes_serial category=\"pos\"" + Data(full) + "/>";
        for (const Single& s : singles) body += std::string("<keyframes_serial category=\"") + s.category + "\"" + Data(single) + "/>";
        Tree root = LoadBody(body, bytes.bytes());
        ASSERT_TRUE(root);
        const auto& pos = root->trackPos;
        ASSERT_EQ(pos.vecSamples.size(), size_t{kCount});
        EXPECT_EQ(pos.nAscendingPrefix, ascending ? kCount : 0u);
        for (int i = 0; i < kCount; ++i) {
            const SerialSample& got = pos.vecSamples[i];
            EXPECT_EQ(std::vector<uint32_t>({bits(got.fTime), bits(got.vData.x), bits(got.vData.y), bits(got.vData.z)}),
                      std::vector<uint32_t>({bits(times[i]), bits(value(i)), bits(value(i + 1)), bits(value(i + 2))}));
        }
        for (const Single& s : singles) {
            SCOPED_TRACE(s.category);
            Track& track = (*root).*(s.track);
            ASSERT_EQ(track.vecSamples.size(), size_t{kCount});
            EXPECT_EQ(track.nAscendingPrefix, ascending ? kCount : 0u);
            for (int i = 0; i < kCount; ++i) {
                const SerialSample& got = track.vecSamples[i];
                std::vector<uint32_t> expected = {bits(times[i]), 0, 0, 0};
                expected[s.lane] = bits(value(i));
                EXPECT_EQ(std::vector<uint32_t>({bits(got.fTime), bits(got.vData.x), bits(got.vData.y), bits(got.vData.z)}),
                          expected);
            }
        }
        // The search's hints, as the reader took them and as the search works
        // them out from the samples alone.
        for (Track* track : {&root->trackPos, &root->trackRotateX, &root->trackRotate}) {
            PrepareSampleSearch(*track);
            const std::vector<uint32_t> read = {track->bSamplesAscending, bits(track->fFirstSampleTime),
                                                bits(track->fSamplesPerSecond)};
            PrepareSampleSearch(*track);
            EXPECT_EQ(read, std::vector<uint32_t>({track->bSamplesAscending, bits(track->fFirstSampleTime),
                                                   bits(track->fSamplesPerSecond)}));
            EXPECT_EQ(track->bSamplesAscending, ascending);
            EXPECT_EQ(track->fSamplesPerSecond, ascending ? 10.0f / (10 * 0.25f) : 0.0f);
        }
    }
}

// A layer's tracks lie side by side in the composition's samples, in the
// order they were read; a track added to after another one took room moves
// whole, and a block larger than any the samples are kept in reads whole.
TEST_F(ReaderTest, TracksSideBySideAndMovedWholeWhenAddedTo) {
    DataBytes bytes;
    bytes.Int(0);
    const int32_t full = bytes.Offset();
    bytes.Int(3);
    for (int i = 0; i < 3; ++i) bytes.Floats({float(i), float(i), 2, 3});
    const int32_t single = bytes.Offset();
    bytes.Int(2);
    for (int i = 0; i < 2; ++i) bytes.Floats({float(i), 10.0f + i});
    const int32_t large = bytes.Offset();
    constexpr int kLarge = 100000;
    bytes.Int(kLarge);
    for (int i = 0; i < kLarge; ++i) bytes.Floats({float(i), float(-i), 0, 1});
    Tree root = LoadBody("<keyframes_serial category=\"pos\"" + Data(full) + "/>"
                         "<keyframes_serial category=\"rotateX\"" + Data(single) + "/>"
                         "<keyframes_serial category=\"scale\">" + Frame("<time>5</time><data>100,100,100</data>") +
                         "</keyframes_serial>"
                         "<keyframes_serial category=\"anchorpoint\"" + Data(large) + "/>"
                         "<keyframes_serial category=\"pos\">" + Frame("<time>3</time><data>7,8,9</data>") +
                         "</keyframes_serial>",
                         bytes.bytes());
    ASSERT_TRUE(root);
    const TrackSamples& pos = root->trackPos.vecSamples;
    const TrackSamples& rotateX = root->trackRotateX.vecSamples;
    const TrackSamples& scale = root->trackScale.vecSamples;
    const TrackSamples& anchor = root->trackAnchorPoint.vecSamples;
    ASSERT_EQ(rotateX.size(), 2u);
    EXPECT_EQ(rotateX.data() + rotateX.size(), scale.data());
    ExpectSample(rotateX[1], 1, 11, 0, 0);
    ASSERT_EQ(anchor.size(), size_t{kLarge});
    ExpectSample(anchor[kLarge - 1], kLarge - 1, 1 - kLarge, 0, 1);
    ASSERT_EQ(pos.size(), 4u);
    for (int i = 0; i < 3; ++i) ExpectSample(pos[i], i, i, 2, 3);
    ExpectSample(pos[3], 3, 7, 8, 9);
}

TEST_F(ReaderTest, MissingSideFileIsLoggedOnceAndTheDocumentLoads) {
    Tree root = LoadBody("<keyframes category=\"pos\" data=\"4 0\"/><keyframes_serial category=\"alpha\" data=\"4 0\"/>"
                         "<children><l id=\"1\"><keyframes category=\"pos\" data=\"4 0\"/></l></children><width>2</width>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->nWidth, 2);
    EXPECT_TRUE(root->vecKeyPos.empty());
    EXPECT_EQ(Logged("mova read file:doc.data failed"), 1);
    int lines = 0;
    for (const std::string& line : dir.LogLines()) lines += test::LogMessage(line).rfind("mova read file:", 0) == 0;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace mova
