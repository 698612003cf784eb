#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "animation/update_pass.h"
#include "layer_tree.h"

namespace mova {
namespace {

using test::Near;

Vec3 Position(const Node& node) {
    return {node.matWorld.at(3, 0), node.matWorld.at(3, 1), node.matWorld.at(3, 2)};
}

// Which of `nodes` a pass recomputes: every recomputation rewrites matDraw,
// which nothing else in the pass touches.
class UpdatePass : public ::testing::Test {
protected:
    void TearDown() override { delete noise; }

    void Pass(float t) { UpdateNodeTree(tree.root(), t, context); }
    std::vector<bool> Recomputed(std::initializer_list<Node*> nodes, float t) {
        for (Node* n : nodes) n->matDraw.m[0] = std::numeric_limits<float>::quiet_NaN();
        Pass(t);
        std::vector<bool> recomputed;
        for (Node* n : nodes) recomputed.push_back(!std::isnan(n->matDraw.m[0]));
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
    EXPECT_FLOAT_EQ(linked.fOpacity, 100);
    Pass(0.5f);
    EXPECT_FLOAT_EQ(fading.fOpacity, 50);
    EXPECT_FLOAT_EQ(linked.fOpacity, 100);
    // Something on its link path moves: it reads its document parent as that stands.
    tree.root().trackPos.strExpression = "time*0";
    tree.InitAll();
    Pass(0.75f);
    EXPECT_FLOAT_EQ(linked.fOpacity, 25);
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

}  // namespace
}  // namespace mova
