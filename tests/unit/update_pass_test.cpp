#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "animation/frame_walk.h"
#include "animation/node_transform.h"
#include "animation/update_pass.h"
#include "layer_tree.h"
#include "model/node_tracks.h"

namespace mova {
namespace {

using test::Near;

Vec3 Position(const Node& node) {
    const Matrix4& world = FrameOf(node).matWorld;
    return {world.at(3, 0), world.at(3, 1), world.at(3, 2)};
}

// Which of `nodes` a pass recomputes: every recomputation rewrites matDraw,
// which nothing else in the pass touches.
class UpdatePass : public ::testing::Test {
protected:
    void TearDown() override { delete noise; }

    void Pass(float t) { UpdateNodeTree(tree.root(), t, context); }
    std::vector<bool> Recomputed(std::initializer_list<Node*> nodes, float t) {
        for (Node* n : nodes) WritableFrameOf(*n).matDraw.m[0] = std::numeric_limits<float>::quiet_NaN();
        Pass(t);
        std::vector<bool> recomputed;
        for (Node* n : nodes) recomputed.push_back(!std::isnan(FrameOf(*n).matDraw.m[0]));
        return recomputed;
    }

    test::LayerTree tree;
    CameraState camera;
    NoiseTable* noise = nullptr;
    AnimationContext context{camera, 720, noise};
};

using Flags = std::vector<bool>;

TEST_F(UpdatePass, StaticTreeIsComputedInTheFirstPassOnly) {
    Node& a = tree.Add(tree.root());
    Node& b = tree.Add(a);
    Node& c = tree.Add(tree.root());
    tree.InitAll();
    EXPECT_EQ(Recomputed({&tree.root(), &a, &b, &c}, 0), Flags(4, true));
    EXPECT_EQ(Recomputed({&tree.root(), &a, &b, &c}, 1), Flags(4, false));
    for (Node* n : {&tree.root(), &a, &b, &c}) EXPECT_FALSE(n->bTransformDirty);
}

TEST_F(UpdatePass, AnimationRecomputesTheNodeAndEverythingLinkedBelowIt) {
    Node& movingParent = tree.Add(tree.root());
    test::SetSamples(movingParent.trackPos, {{0, 0, 0, 0}, {1, 100, 0, 0}});
    Node& follower = tree.Add(movingParent);
    Node& grandchild = tree.Add(follower);
    Node& staticParent = tree.Add(tree.root());
    Node& movingChild = tree.Add(staticParent);
    test::SetSamples(movingChild.trackRotate, {{0, 0, 0, 0}});   // one sample counts as animation
    Node& belowMovingChild = tree.Add(movingChild);
    tree.InitAll();
    Pass(0);

    std::initializer_list<Node*> nodes = {&movingParent, &follower, &grandchild,
                                          &staticParent, &movingChild, &belowMovingChild};
    EXPECT_EQ(Recomputed(nodes, 0.5f), (Flags{true, true, true, false, true, true}));
    EXPECT_EQ(Recomputed(nodes, 0.5f), (Flags{true, true, true, false, true, true}));
    EXPECT_TRUE(Near(Position(grandchild), {50, 0, 0}));   // follows the parent of this frame
}

TEST_F(UpdatePass, UnrecognisedExpressionIsNoAnimation) {
    Node& node = tree.Add(tree.root());
    node.trackPos.strExpression = "value + wiggle(2, 3)";
    tree.InitAll();
    EXPECT_FALSE(IsAnimated(node.trackPos));
    Pass(0);
    EXPECT_EQ(Recomputed({&node}, 1), Flags{false});
}

TEST_F(UpdatePass, LinkedLayerKeepsItsFirstOpacityUnderAStaticParent) {
    Node& fading = tree.Add(tree.root());
    test::SetSamples(fading.trackAlpha, {{0, 100, 0, 0}, {1, 0, 0, 0}});
    Node& staticLayer = tree.Add(tree.root());
    Node& linked = tree.Add(fading);
    tree.InitAll();
    tree.Link(linked, staticLayer);
    Pass(0);
    EXPECT_FLOAT_EQ(FrameOf(linked).fOpacity, 100);
    Pass(0.5f);
    EXPECT_FLOAT_EQ(FrameOf(fading).fOpacity, 50);
    EXPECT_FLOAT_EQ(FrameOf(linked).fOpacity, 100);
    // Something on its link path moves: it reads its document parent as that stands.
    tree.root().trackPos.strExpression = "time*0";
    tree.InitAll();
    Pass(0.75f);
    EXPECT_FLOAT_EQ(FrameOf(linked).fOpacity, 25);
}

TEST_F(UpdatePass, MarkSubtreeDirtyReachesEveryNodeBelow) {
    Node& a = tree.Add(tree.root());
    Node& b = tree.Add(a);
    Node& c = tree.Add(b);
    Node& sibling = tree.Add(tree.root());
    tree.InitAll();
    Pass(0);
    MarkSubtreeDirty(a);
    EXPECT_EQ((Flags{a.bTransformDirty, b.bTransformDirty, c.bTransformDirty,
                     sibling.bTransformDirty, tree.root().bTransformDirty}),
              (Flags{true, true, true, false, false}));
    EXPECT_EQ(Recomputed({&tree.root(), &a, &b, &c, &sibling}, 0),
              (Flags{false, true, true, true, false}));
}

// A moving layer with a static child, and a fading one whose child is
// linked under that static child: it reads its opacity from the fading
// layer, which the walk reaches after it.
std::vector<Node*> BuildLinked(test::LayerTree& tree) {
    Node& moving = tree.Add(tree.root());
    test::SetSamples(moving.trackPos, {{0, 0, 0, 0}, {1, 100, 50, 0}});
    Node& child = tree.Add(moving);
    child.vPos = {3, 4, 5};
    Node& fading = tree.Add(tree.root());
    test::SetSamples(fading.trackAlpha, {{0, 100, 0, 0}, {1, 0, 0, 0}});
    Node& linked = tree.Add(fading);
    linked.vAlpha = {50, 0, 0};
    tree.InitAll();
    tree.Link(linked, child);
    return {&tree.root(), &moving, &child, &fading, &linked};
}

::testing::AssertionResult SameFrames(const std::vector<Node*>& a, const std::vector<Node*>& b) {
    for (size_t n = 0; n < a.size(); ++n) {
        const NodeFrame& x = FrameOf(*a[n]);
        const NodeFrame& y = FrameOf(*b[n]);
        bool same = std::bit_cast<uint32_t>(x.fOpacity) == std::bit_cast<uint32_t>(y.fOpacity);
        for (int i = 0; i < 16; ++i) {
            same = same && std::bit_cast<uint32_t>(x.matWorld.m[i]) == std::bit_cast<uint32_t>(y.matWorld.m[i]) &&
                   std::bit_cast<uint32_t>(x.matDraw.m[i]) == std::bit_cast<uint32_t>(y.matDraw.m[i]);
        }
        if (!same) return ::testing::AssertionFailure() << "node " << n << " differs";
    }
    return ::testing::AssertionSuccess();
}

// The walk a linked tree keeps from frame to frame, built again on the way
// and finally cleared, gives each node what the pass gives a tree walked
// afresh every time.
TEST_F(UpdatePass, KeptWalkGivesWhatThePassGives) {
    test::LayerTree kept;
    const std::vector<Node*> walked = BuildLinked(kept);
    const std::vector<Node*> passed = BuildLinked(tree);
    FrameWalk walk;
    BuildFrameWalk(walk, kept.root());
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        UpdateFrameWalk(walk, t, context);
        Pass(t);
        EXPECT_TRUE(SameFrames(walked, passed)) << t;
        if (t == 0.25f) {
            const NodeFrame* place = walked[2]->pFrame;
            BuildFrameWalk(walk, kept.root());
            EXPECT_EQ(walked[2]->pFrame, place);   // what the render walk reads stays valid
        }
    }
    EXPECT_FLOAT_EQ(FrameOf(*walked[4]).fOpacity, 25);   // half of the fading layer's 50 %
    ClearFrameWalk(walk);
    EXPECT_TRUE(SameFrames(walked, passed));
    for (Node* n : walked) EXPECT_EQ(n->pFrame, n->pOwnFrame.get());
}

// A layer whose tracks mostly share their sample times, as baked tracks do,
// and some that do not (other times, one time moved, one sample only); a
// wiggle makes one track leave the shared reading.
void FillTracks(Node& node, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-200.0f, 200.0f);
    for (int k = 0; k < 8; ++k) {
        Track& track = node.*(kNodeTracks[k].track);
        const int samples = k == 6 ? 1 : 40;
        for (int i = 0; i < samples; ++i) {
            float time = static_cast<float>(i) / 30.0f;
            if (k == 2) time = static_cast<float>(i) / 24.0f;
            if (k == 4 && i == 7) time += 0.001f;
            track.vecSamples.push_back({time, {value(random), value(random), value(random)}});
        }
    }
    if (seed % 2) {
        node.trackAlpha.strExpression = "wiggle(2, 5)";
    }
}

// The frame's walk, which reads tracks of shared times in one segment,
// against every node computed on its own tracks, to the bit, over playback
// that steps, stands, jumps ahead and back.
TEST_F(UpdatePass, WalkComputesWhatEachNodeComputesOnItsOwnTracks) {
    test::LayerTree other;
    std::vector<Node*> walked, alone;
    for (int i = 0; i < 6; ++i) {
        Node& parentA = i < 3 ? tree.root() : *walked[static_cast<size_t>(i - 3)];
        Node& parentB = i < 3 ? other.root() : *alone[static_cast<size_t>(i - 3)];
        walked.push_back(&tree.Add(parentA));
        alone.push_back(&other.Add(parentB));
        FillTracks(*walked.back(), static_cast<uint32_t>(i));
        FillTracks(*alone.back(), static_cast<uint32_t>(i));
    }
    tree.InitAll();
    other.InitAll();
    FrameWalk walk;
    BuildFrameWalk(walk, tree.root());
    EXPECT_NE(walk.vecTracks[1].nShared, 0);
    NoiseTable* otherNoise = nullptr;
    AnimationContext otherContext{camera, 720, otherNoise};
    float t = -0.05f;
    for (int frame = 0; frame < 200; ++frame) {
        t += frame % 50 == 49 ? -0.7f : frame % 23 == 22 ? 0.4f : frame % 11 == 10 ? 0.0f : 1.0f / 60.0f;
        UpdateFrameWalk(walk, t, context);
        for (Node* node : alone) ComputeNodeTransform(*node, t, otherContext);
        ASSERT_TRUE(SameFrames(walked, alone)) << "at " << t;
    }
    delete otherNoise;
}

}  // namespace
}  // namespace mova
