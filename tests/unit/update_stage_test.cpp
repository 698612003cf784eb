#include <gtest/gtest.h>

#include "layer_tree.h"
#include "recorder.h"
#include "recording_api.h"
#include "session/player.h"

namespace mova {
namespace {

using test::Near;

// The loop brings a hand-built tree to the composition time through the
// session: clock, camera state and noise table are the session's.
class UpdateStage : public ::testing::Test {
protected:
    void SetUp() override {
        RecReset();
        BindSessionToHost(s, test::RecordingHostApi());
        Node& root = tree.root();
        root.fTime[1] = 10;
        root.nWidth = 1280;
        root.nHeight = 720;
        s.pRoot = &root;
    }
    void TearDown() override {
        s.pRoot = nullptr;   // the tree owns its nodes
        delete s.pNoiseTable;
        s.pNoiseTable = nullptr;
        RecReset();
    }
    void FrameAt(uint32_t now) {
        RecSetTime(now);
        ASSERT_TRUE(MovaMainLoop(s));
    }

    test::LayerTree tree;
    Session s;
};

TEST_F(UpdateStage, LoopUpdatesTheTreeAtTheClampedCompositionTime) {
    Node& layer = tree.Add(tree.root());
    test::SetSamples(layer.trackPos, {{0, 0, 0, 0}, {2, 100, 200, 0}});
    Node& wiggling = tree.Add(tree.root());
    wiggling.trackScale.strExpression = "[wiggle(2,1)[0]]";
    Node& cam = tree.Add(tree.root());
    cam.bIsCamera = true;
    cam.vCameraZoom = {360, 0, 0};
    test::SetSamples(cam.trackPos, {{0, 0, 0, -100}, {10, 0, 0, -1100}});
    tree.InitAll();

    FrameAt(5000);   // the clock starts: composition time 0
    EXPECT_TRUE(Near({FrameOf(layer).matWorld.at(3, 0), FrameOf(layer).matWorld.at(3, 1), 0.0f}, {0, 0, 0}));
    FrameAt(6500);
    EXPECT_TRUE(Near({FrameOf(layer).matWorld.at(3, 0), FrameOf(layer).matWorld.at(3, 1), 0.0f}, {75, 150, 0}));
    EXPECT_TRUE(Near(s.camera.vCameraEye, {0, -250, 0}));
    EXPECT_EQ(s.camera.fCameraFov, 89.99999237f);
    EXPECT_EQ(s.camera.nCameraType, 1);
    EXPECT_NE(s.pNoiseTable, nullptr);   // the wiggle built it
    FrameAt(60000);   // clamped to the duration
    EXPECT_TRUE(Near(s.camera.vCameraEye, {0, -1100, 0}));
}

}  // namespace
}  // namespace mova
