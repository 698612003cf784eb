/*
 * Checks the order in which queued draw records reach the host: 3D objects between two bitmaps go
 * far to near along the depth axis, and bitmaps stay where they were queued. The tests start with
 * the comparison of two records, go on to a whole flush seen through the recording host, and end
 * with the sorting routines alone. There each record carries its starting place in fX, which the
 * comparison ignores, so that stability can be checked. The key-based sort is held against the
 * comparison-based one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "recorder.h"
#include "recording_api.h"
#include "render/depth_ordering.h"
#include "work_dir.h"

namespace mova {
namespace {

// The drawing matrix holds its translation as x, z, y, so depth is element (3, 1).
DrawRecord Object(float depth) {
    DrawRecord record;
    record.nKind = kObjectRecord;
    record.matDraw.at(3, 1) = depth;
    return record;
}

Vec3 EyeAtDepth(float z) { return Vec3{0.0f, z, 0.0f}; }   // stored x, z, y

// Distance is absolute: from an eye at -1000, depth 0 is 1000 away and goes before -500, which is
// 500 away. From 0, the depths 300 and -300 tie, so neither goes before the other; a NaN depth
// answers false on either side.
TEST(DepthOrdering, FartherAlongTheDepthAxisGoesFirst) {
    test::WorkDir dir{"depth-compare"};
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float eyeZ, depthA, depthB;
        bool aBeforeB;
    } cases[] = {
        {-1000.0f, 0.0f, -500.0f, true}, {-1000.0f, -500.0f, 0.0f, false},
        {0.0f, 300.0f, -300.0f, false},  {0.0f, -300.0f, 300.0f, false},
        {0.0f, kNaN, 10.0f, false},      {0.0f, 10.0f, kNaN, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SortRenderCameraDistance(Object(c.depthA), Object(c.depthB), EyeAtDepth(c.eyeZ)),
                  c.aBeforeB)
            << c.eyeZ << " " << c.depthA << " " << c.depthB;
    }
    // x and y of the eye and of the records play no part.
    DrawRecord a = Object(-100.0f), b = Object(50.0f);
    a.matDraw.at(3, 0) = 1e6f;
    b.matDraw.at(3, 2) = -1e6f;
    EXPECT_TRUE(SortRenderCameraDistance(a, b, Vec3{-1e7f, 0.0f, 1e7f}));
    EXPECT_TRUE(dir.LogLines().empty());

    // A record left at its default kind is not a 3D object. The comparison then answers false and
    // logs a line, even in the second call, where distance alone would say true.
    DrawRecord bitmap;
    EXPECT_FALSE(SortRenderCameraDistance(bitmap, Object(1e9f), Vec3{}));
    EXPECT_FALSE(SortRenderCameraDistance(Object(1e9f), bitmap, Vec3{}));
    EXPECT_EQ(dir.LogLines().size(), 2u);
    EXPECT_TRUE(test::Contains(dir.LogLines(), "SortRenderCameraDistance error."));
}

// Fills a draw list from "B1 Q1@0 Q2@-500": bitmaps, and 3D objects at a
// depth, every record at its own x and y. Answers the label of each host
// object by the name the recording host gave it.
std::map<std::string, std::string> Fill(DrawList& list, DrawRecordPool& pool, const std::string& items) {
    std::map<std::string, std::string> labels;
    std::istringstream in(items);
    int serial = 0;   // the recording host numbers its objects from 1 after a reset
    for (std::string item; in >> item;) {
        Matrix4 m;
        m.at(3, 0) = static_cast<float>(serial * 37);
        m.at(3, 2) = static_cast<float>(-serial * 11);
        size_t at = item.find('@');
        std::string label = item.substr(0, at);
        if (at == std::string::npos) {
            QueueBitmapRecord(list, pool, RecMyBitmapCreate("b"), m.at(3, 0), m.at(3, 2), 100.0f, 5, 6);
            labels["bitmap#" + std::to_string(++serial)] = label;
        } else {
            m.at(3, 1) = std::stof(item.substr(at + 1));
            // An object uses up two of the host's numbers, quad first and texture second: "B1 Q1@0
            // B2" gives bitmap#1, quad#2 and bitmap#4. The quad is created in a statement of its
            // own because the order in which arguments are evaluated is unspecified.
            VyrProcedure3D* quad = RecSimple3DProcedureObjCreate(nullptr, 0, 1, 5, 6);
            labels["quad#" + std::to_string(++serial)] = label;
            QueueObjectRecord(list, pool, quad, RecTexture3DCreate("t"), 100.0f, 5, 6, m);
            ++serial;
        }
    }
    return labels;
}

// A bitmap splits the objects into separate runs. In "Q1@0 Q2@100 B1 Q3@50", Q3 is farther than Q1
// but still stays behind B1. Objects at equal distance keep their queued order.
TEST(DepthOrdering, RunsOfObjectsAreSortedFarToNearBitmapsNeverMove) {
    struct Case {
        float eyeZ;
        const char* queued;
        const char* drawn;
    } cases[] = {
        {0.0f, "", ""},
        {0.0f, "B1 B2", "B1 B2"},
        {0.0f, "Q1@0 Q2@100 B1 Q3@50", "Q2 Q1 B1 Q3"},
        {0.0f, "B1 Q1@0 Q2@500", "B1 Q2 Q1"},
        {0.0f, "B1 Q1@1 Q2@2 B2 Q3@3 Q4@4", "B1 Q2 Q1 B2 Q4 Q3"},
        {0.0f, "Q1@5", "Q1"},
        {-1000.0f, "Q1@0 Q2@-500", "Q1 Q2"},
        {-1000.0f, "Q2@-500 Q1@0", "Q1 Q2"},
        {0.0f, "Q1@300 Q2@-300", "Q1 Q2"},
        {0.0f, "Q2@-300 Q1@300", "Q2 Q1"},
        {0.0f, "Q1@10 Q2@10 Q3@10", "Q1 Q2 Q3"},
    };
    test::WorkDir dir{"depth-flush"};
    for (const Case& c : cases) {
        // Restarts the host's numbering at 1, which the labels made by Fill rely on.
        RecReset();
        DrawList list;
        DrawRecordPool pool;
        std::map<std::string, std::string> labels = Fill(list, pool, c.queued);
        // Drops the calls that created the objects, so that an empty list can be checked to make
        // no call at all.
        RecClearCalls();
        Matrix4 identity;
        FlushDrawList(list, EyeAtDepth(c.eyeZ), identity);
        std::string drawn;
        for (const std::string& call : test::RecordedCalls(".Draw(")) {
            // A recorded call starts with the object's name, so the text before the first dot is
            // the key into the labels.
            drawn += (drawn.empty() ? "" : " ") + labels[call.substr(0, call.find('.'))];
        }
        EXPECT_EQ(drawn, c.drawn) << c.queued;
        if (!*c.queued) {
            EXPECT_EQ(RecCallCount(), 0);
        }
        FreeDrawRecords(list, pool);
    }
    // A comparison involving a bitmap would have logged an error, so an empty log shows that the
    // flush compares objects only.
    EXPECT_TRUE(dir.LogLines().empty());
    RecReset();
}

TEST(DepthOrdering, LongRunsSortStablyAndReuseTheBuffer) {
    std::vector<std::unique_ptr<DrawRecord>> scratch;
    for (size_t count : {0u, 1u, 2u, 16u, 17u, 33u, 100u, 257u}) {
        std::vector<std::unique_ptr<DrawRecord>> run;
        std::vector<DrawRecord> expected;
        // The 13 depths from -6 to 6, seen from -2, give just nine distances, 0 to 8.
        for (size_t i = 0; i < count; ++i) {
            // Few distinct distances, so most comparisons are ties.
            DrawRecord record = Object(static_cast<float>(static_cast<int>((i * 7919) % 13) - 6));
            record.fX = static_cast<float>(i);   // the record's place in the run
            run.push_back(std::make_unique<DrawRecord>(record));
            expected.push_back(record);
        }
        const Vec3 eye = EyeAtDepth(-2.0f);
        // The standard stable sort is a valid reference here because no depth is NaN, so the
        // comparison gives a consistent order.
        std::stable_sort(expected.begin(), expected.end(), [&](const DrawRecord& a, const DrawRecord& b) {
            return SortRenderCameraDistance(a, b, eye);
        });
        SortByCameraDistance(run.data(), run.size(), eye, scratch);
        ASSERT_EQ(run.size(), expected.size());
        for (size_t i = 0; i < count; ++i) {
            // The records are owned pointers moved about during the sort; each place must hold one
            // again at the end.
            ASSERT_NE(run[i], nullptr) << count;
            EXPECT_EQ(run[i]->fX, expected[i].fX) << count << " at " << i;
        }
    }
    EXPECT_GE(scratch.capacity(), 257u);
}

// The flush sorts on distances computed once per record: the same order as
// the comparisons, also where NaN distances leave no consistent order, and
// where runs without them are ordered by counting (ties, zeros of either
// sign, infinities, runs of every length around a multiple of four).
TEST(DepthOrdering, SortingOnDistancesGivesTheComparisonsOrder) {
    std::vector<std::unique_ptr<DrawRecord>> scratch;
    std::vector<DepthKey> keys;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float special[] = {-0.0f, 0.0f, -2.5f, inf, -inf, 3e38f, 1e-45f};
    std::vector<std::pair<size_t, bool>> runs;   // length, with NaN distances
    // With NaN the comparison is no strict weak ordering, which std::stable_sort requires, so the
    // comparison-based overload serves as the reference instead.
    for (size_t count : {2u, 15u, 16u, 17u, 40u, 100u, 300u}) runs.emplace_back(count, true);
    for (size_t count = 2; count <= 70; ++count) runs.emplace_back(count, false);
    for (const auto& [count, withNaN] : runs) {
        std::vector<std::unique_ptr<DrawRecord>> byComparison, byDistance;
        for (size_t i = 0; i < count; ++i) {
            float depth = static_cast<float>(static_cast<int>((i * 7919) % 17) - 8);
            if (withNaN && i % 11 == 3) depth = nan;
            // Places 2, 7, 12 and so on take the special depths in turn. Seen from -2.5, both
            // zeros and 1e-45 are 2.5 away and the two infinities tie, so the order among them
            // must come from their places.
            if (!withNaN && i % 5 == 2) depth = special[(i / 5) % std::size(special)];
            DrawRecord record = Object(depth);
            record.fX = static_cast<float>(i);
            byComparison.push_back(std::make_unique<DrawRecord>(record));
            byDistance.push_back(std::make_unique<DrawRecord>(record));
        }
        const Vec3 eye = EyeAtDepth(-2.5f);
        // Both buffers are shared by all runs. The short runs come after one of 300, so whatever a
        // longer run left behind must not show in their order.
        SortByCameraDistance(byComparison.data(), count, eye, scratch);
        SortByCameraDistance(byDistance.data(), count, eye, scratch, keys);
        for (size_t i = 0; i < count; ++i) {
            ASSERT_NE(byDistance[i], nullptr) << count;
            EXPECT_EQ(byDistance[i]->fX, byComparison[i]->fX) << count << " at " << i;
        }
    }
}

}  // namespace
}  // namespace mova
