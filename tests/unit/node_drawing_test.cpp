/*
 * Checks which draw calls one frame makes, in what order and with what arguments, by running the
 * real drawing steps against host objects that record their calls. DrawFrame creates the objects,
 * collects draw records from the node tree into a list and flushes that list; the tests then
 * compare the recorded text. No transform is computed on the way, so the matrices and opacities a
 * test writes into a node's frame are the ones drawn. List and pool live as long as the fixture,
 * which lets a test draw several frames and watch records being reused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "layer_tree.h"
#include "recorder.h"
#include "recording_api.h"
#include "render/collect_draw_records.h"
#include "render/depth_ordering.h"
#include "render/node_resources.h"

namespace mova {
namespace {

using test::LayerTree;
using test::RecordedCalls;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class NodeDrawing : public ::testing::Test {
protected:
    void SetUp() override { RecReset(); }
    void TearDown() override {
        FreeDrawRecords(list, pool);
        RecReset();
    }

    // Creates the host objects, then draws one frame at `time`; answers the
    // calls the frame made.
    std::vector<std::string> DrawFrame(float time = 1.0f) {
        // Objects are created before the call log is cleared, so a frame's answer holds drawing
        // calls alone. Nodes that already have their objects keep them, and with them their bitmap
        // numbers, from frame to frame.
        PrepareResources(host, tree.root(), &tree.root(), "");
        RecClearCalls();
        // Flushing leaves the records in the list, where the pool test looks at them. The previous
        // frame's records therefore have to go back to the pool before new ones are collected.
        RecycleDrawRecords(list, pool);
        CollectDrawRecords(tree.root(), DrawTraversal{&tree.root(), time, folder, list, pool, &GetVideoPlayer()});
        FlushDrawList(list, Vec3{}, identity);
        return RecordedCalls();
    }
    std::vector<std::string> DrawsAt(float time = 1.0f) {
        DrawFrame(time);
        return RecordedCalls(".Draw(");
    }

    HostApi host = test::RecordingHostApi();
    LayerTree tree{1280, 720};
    std::string folder;
    DrawList list;
    DrawRecordPool pool;
    Matrix4 identity;
};

// Opacity in percent is scaled to an alpha and cut to a whole number, 50 giving 127 and 1 giving
// 2. The cut-off for drawing lies above 0.5 and not above 1, and a NaN opacity falls on the
// undrawn side.
TEST_F(NodeDrawing, FlatLayerIsDrawnAtItsWorldPositionWithTruncatedAlpha) {
    struct Case {
        float opacity;
        const char* draw;   // null: not drawn
    } cases[] = {
        {100.0f, "bitmap#1.Draw(12, -3, 0, 0, 0, 254, 0, 5, 6, null, 1, 0.5, 0.5)"},
        {50.0f, "bitmap#1.Draw(12, -3, 0, 0, 0, 127, 0, 5, 6, null, 1, 0.5, 0.5)"},
        {1.0f, "bitmap#1.Draw(12, -3, 0, 0, 0, 2, 0, 5, 6, null, 1, 0.5, 0.5)"},
        {0.5f, nullptr}, {0.0f, nullptr}, {-20.0f, nullptr}, {kNaN, nullptr},
    };
    Node& layer = tree.AddLayer(tree.root(), "a.png");
    // matDraw holds the world translation with y and z exchanged.
    WritableFrameOf(layer).matDraw.at(3, 0) = 12.7f;
    // A flat layer has no use for this element, so 999 must not show up in the call. The other two
    // are cut toward zero: 12.7 becomes 12 and -3.9 becomes -3, not -4.
    WritableFrameOf(layer).matDraw.at(3, 1) = 999.0f;
    WritableFrameOf(layer).matDraw.at(3, 2) = -3.9f;
    for (const Case& c : cases) {
        WritableFrameOf(layer).fOpacity = c.opacity;
        std::vector<std::string> expected;
        if (c.draw) expected.push_back(c.draw);
        EXPECT_EQ(DrawFrame(), expected) << c.opacity;
    }
}

// Unlike a flat layer, one in 3D is not dropped at opacity 0: it is drawn with a first colour
// factor of 0. Its translation reaches the quad uncut and in the order matDraw stores it.
TEST_F(NodeDrawing, LayerIn3DIsDrawnThroughItsMatrixAtAnyOpacity) {
    Node& layer = tree.AddLayer(tree.root(), "a.png", true);
    WritableFrameOf(layer).matDraw.at(3, 0) = 1.0f;
    WritableFrameOf(layer).matDraw.at(3, 1) = 2.0f;
    WritableFrameOf(layer).matDraw.at(3, 2) = 3.0f;
    for (float opacity : {0.0f, 50.0f}) {
        WritableFrameOf(layer).fOpacity = opacity;
        EXPECT_EQ(DrawFrame(), (std::vector<std::string>{
                                   "quad#2.SetTexture(texture#1)",
                                   "quad#2.SetColorFactors(" + std::string(opacity == 0.0f ? "0" : "0.5") +
                                       ", 1, 1, 1)",
                                   "quad#2.Draw([1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1], "
                                   "[1 0 0 0; 0 1 0 0; 0 0 1 0; 1 2 3 1], 5, 6)",
                               }));
    }
}

TEST_F(NodeDrawing, OnlyTheAdditiveModeDrawsWithDestinationOne) {
    Node& flat = tree.AddLayer(tree.root(), "a.png");
    Node& quad = tree.AddLayer(tree.root(), "b.png", true);
    for (int32_t mode : {5220, 5219, -1}) {
        flat.nBlendingMode = quad.nBlendingMode = mode;
        std::string dest = mode == 5220 ? "2" : "6";
        std::vector<std::string> draws = DrawsAt();
        ASSERT_EQ(draws.size(), 2u);
        // The quad was added second and is therefore drawn first. Its call ends with the
        // destination factor, while the bitmap's goes on with null, which is why the two searches
        // differ.
        EXPECT_NE(draws[0].find(", 5, " + dest + ")"), std::string::npos) << draws[0];
        EXPECT_NE(draws[1].find(", 5, " + dest + ", null,"), std::string::npos) << draws[1];
    }
}

// The start is inclusive and the end exclusive, both tested against the time plus a tolerance of
// about a millisecond. At 1.9995 a layer starting at 2 already shows, and at 4.9995 one ending at
// 5 is already gone.
TEST_F(NodeDrawing, TimeWindowToleranceIsAddedBeforeBothComparisons) {
    tree.root().fEndTime = 0.0f;   // the composition itself is never tested
    Node& late = tree.AddLayer(tree.root(), "late.png");
    late.fStartTime = 2.0f;
    Node& early = tree.AddLayer(tree.root(), "early.png");
    early.fEndTime = 5.0f;
    struct Case {
        float time;
        bool lateDrawn, earlyDrawn;
    } cases[] = {
        {1.998f, false, true}, {1.9995f, true, true}, {2.0f, true, true},
        {4.998f, true, true},  {4.9995f, true, false}, {5.0f, true, false},
    };
    for (const Case& c : cases) {
        DrawFrame(c.time);
        // Bitmaps are numbered as they are created, and creation takes no account of the time. So
        // late.png owns bitmap#1 even at 1.998, when it is not yet drawn.
        EXPECT_EQ(RecordedCalls("bitmap#1.Draw").size(), c.lateDrawn ? 1u : 0u) << c.time;
        EXPECT_EQ(RecordedCalls("bitmap#2.Draw").size(), c.earlyDrawn ? 1u : 0u) << c.time;
    }
}

// The tools ask whether a window shows at any time of the composition; that
// answer must agree with the frame-by-frame test.
TEST(TimeWindow, MeetingTheCompositionAgreesWithTheTestAtEveryTime) {
    const float duration = 4.0f;
    struct Case {
        float start, end;
        bool meets;
    } cases[] = {
        {0, 4, true},         {4.0005f, 9, true},    {4.0015f, 9, false}, {-3, 0.0015f, true},
        {-3, 0.0005f, false}, {2, 1, false},         {-1, -0.5f, false},
    };
    for (const Case& c : cases) {
        Node node;
        node.fStartTime = c.start;
        node.fEndTime = c.end;
        EXPECT_EQ(WindowMeetsComposition(c.start, c.end, duration), c.meets) << c.start << " " << c.end;
        bool shown = false;
        // Each time is made from a whole count of milliseconds, so rounding errors do not add up
        // and the last one is exactly 4. The window starting at 4.0005 shows at that time only,
        // through the tolerance.
        for (int ms = 0; ms <= 4000; ++ms) shown = shown || InTimeWindow(node, static_cast<float>(ms) / 1000.0f);
        EXPECT_EQ(shown, c.meets) << c.start << " " << c.end;
    }
}

// Each node draws its listed nodes from last to first and then itself. Under p that gives c, b,
// then a preceded by its own a1, and finally p.
TEST_F(NodeDrawing, ListedNodesComeFirstTheFirstListedLast) {
    Node& p = tree.AddLayer(tree.root(), "p.png");
    Node& a = tree.AddLayer(p, "a.png");
    tree.AddLayer(p, "b.png");
    tree.AddLayer(p, "c.png");
    tree.AddLayer(a, "a1.png");
    // Walk order names the bitmaps: a1 1, a 2, b 3, c 4, p 5.
    EXPECT_EQ(DrawsAt(), (std::vector<std::string>{
                             "bitmap#4.Draw(0, 0, 0, 0, 0, 254, 0, 5, 6, null, 1, 0.5, 0.5)",
                             "bitmap#3.Draw(0, 0, 0, 0, 0, 254, 0, 5, 6, null, 1, 0.5, 0.5)",
                             "bitmap#1.Draw(0, 0, 0, 0, 0, 254, 0, 5, 6, null, 1, 0.5, 0.5)",
                             "bitmap#2.Draw(0, 0, 0, 0, 0, 254, 0, 5, 6, null, 1, 0.5, 0.5)",
                             "bitmap#5.Draw(0, 0, 0, 0, 0, 254, 0, 5, 6, null, 1, 0.5, 0.5)",
                         }));
}

// Collecting stops at a camera or at a node outside its time window, whatever the windows of the
// nodes below. The hidden layers still get bitmaps 1 and 2, so shown.png is bitmap#3.
TEST_F(NodeDrawing, CameraAndInactiveLayersHideWhatIsListedUnderThem) {
    Node& camera = tree.AddLayer(tree.root());
    camera.bIsCamera = true;
    tree.AddLayer(camera, "under-camera.png");
    Node& gone = tree.AddLayer(tree.root());
    gone.fEndTime = 0.5f;
    Node& active = tree.AddLayer(gone, "active-itself.png");
    active.fStartTime = 0.0f;
    active.fEndTime = 100.0f;
    tree.AddLayer(tree.root(), "shown.png");
    EXPECT_EQ(DrawsAt(1.0f), (std::vector<std::string>{
                                 "bitmap#3.Draw(0, 0, 0, 0, 0, 254, 0, 5, 6, null, 1, 0.5, 0.5)"}));
}

TEST_F(NodeDrawing, VideoWithoutAFrameIsLeftOutButItsListedNodesAreDrawn) {
    Node& video = tree.AddLayer(tree.root(), "v.mp4");
    video.bIsMp4 = true;
    tree.AddLayer(video, "over.png");
    std::vector<std::string> draws = DrawsAt();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].rfind("bitmap#1.Draw(", 0), 0u) << draws[0];   // over.png, not the video's bitmap#2
}

TEST_F(NodeDrawing, LayersWithoutTheirObjectsQueueNothing) {
    tree.AddLayer(tree.root(), "a.png");
    tree.AddLayer(tree.root(), "b.png", true);
    // Refuses every creation. The layers must then be left out while collecting, not merely
    // skipped at the flush, so the list is checked as well as the calls.
    RecFailCreate("*", 1);
    EXPECT_TRUE(DrawsAt().empty());
    EXPECT_TRUE(QueuedRecords(list).empty());
}

TEST_F(NodeDrawing, RecordsComeBackFromThePoolAndAreFreedAtUnload) {
    Node& a = tree.AddLayer(tree.root(), "a.png");
    tree.AddLayer(tree.root(), "b.png", true);
    tree.AddLayer(tree.root(), "c.png");
    DrawFrame();
    std::set<DrawRecord*> first;
    for (const auto& record : QueuedRecords(list)) first.insert(record.get());
    ASSERT_EQ(first.size(), 3u);

    WritableFrameOf(a).fOpacity = 0.0f;   // one record fewer: the spare waits in the pool
    DrawFrame();
    std::set<DrawRecord*> second;
    for (const auto& record : QueuedRecords(list)) second.insert(record.get());
    EXPECT_EQ(second.size(), 2u);
    // std::includes needs both ranges sorted, which sets guarantee. It shows that the second frame
    // used only records of the first and allocated none.
    EXPECT_TRUE(std::includes(first.begin(), first.end(), second.begin(), second.end()));
    // The spares are the entries from nFront up to nEnd: three records came back and two were
    // taken, leaving one.
    EXPECT_EQ(pool.nEnd - pool.nFront, 1u);

    // TearDown calls this again on the emptied list and pool, so a second call has to do nothing.
    FreeDrawRecords(list, pool);
    EXPECT_TRUE(list.vecRecords.empty());
    EXPECT_TRUE(pool.vecSpare.empty());
}

}  // namespace
}  // namespace mova
