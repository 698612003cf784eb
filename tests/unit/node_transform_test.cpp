#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>

#include "animation/expression.h"
#include "animation/matrix_math.h"
#include "animation/node_transform.h"
#include "layer_tree.h"

namespace mova {
namespace {

using test::Near;

Vec3 Translation(const Matrix4& m) { return {m.at(3, 0), m.at(3, 1), m.at(3, 2)}; }

class Transform : public ::testing::Test {
protected:
    void TearDown() override { delete noise; }

    Vec3 Map(const Node& node, Vec3 local) { return TransformCoord(local, FrameOf(node).matWorld); }
    void Compute(Node& node, float t = 0) { ComputeNodeTransform(node, t, context); }

    test::LayerTree tree;
    CameraState camera;
    NoiseTable* noise = nullptr;
    AnimationContext context{camera, 720, noise};
};

TEST_F(Transform, StaticChildTakesItsParentsMatrix) {
    Node& parent = tree.Add(tree.root());
    Node& child = tree.Add(parent);
    WritableFrameOf(parent).matWorld = Multiply(RotationZ(0.3f), Matrix4{});
    WritableFrameOf(parent).matWorld.at(3, 0) = 12;
    Compute(child);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(FrameOf(child).matWorld.m[i], FrameOf(parent).matWorld.m[i]) << i;
}

TEST_F(Transform, AnchorPointIsThePivotAndLandsOnThePosition) {
    Node& node = tree.Add(tree.root());
    node.vAnchorPoint = {10, 20, 0};
    node.vPos = {100, 100, 0};
    node.vScale = {2, 2, 2};
    Compute(node);
    EXPECT_TRUE(Near(Map(node, {10, 20, 0}), {100, 100, 0}, 0));
    EXPECT_TRUE(Near(Map(node, {0, 0, 0}), {80, 60, 0}, 0));

    node.vRotate = {0, 0, 90};   // the pivot stays where it is when the layer turns
    Compute(node);
    EXPECT_TRUE(Near(Map(node, {10, 20, 0}), {100, 100, 0}, 1e-4f));
    EXPECT_TRUE(Near(Map(node, {11, 20, 0}), {100, 102, 0}, 1e-4f));
}

TEST_F(Transform, RotationsTurnPointsLeftHandedAndBeforeTheOrientation) {
    Node& node = tree.Add(tree.root());
    struct Case {
        const char* name;
        Vec3 rotate, orientation, from, to;
    } cases[] = {
        {"about z", {0, 0, 90}, {}, {1, 0, 0}, {0, 1, 0}},
        {"about x", {90, 0, 0}, {}, {0, 1, 0}, {0, 0, 1}},
        {"about y", {0, 90, 0}, {}, {0, 0, 1}, {1, 0, 0}},
        {"orientation about z", {}, {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first turns x into y, then the orientation about x turns y into z;
        // the other way round x would end on y.
        {"rotation then orientation", {0, 0, 90}, {90, 0, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        node.vRotate = c.rotate;
        node.vOrientation = c.orientation;
        Compute(node);
        EXPECT_TRUE(Near(Map(node, c.from), c.to, 1e-6f)) << c.name;
    }
}

TEST_F(Transform, AnimatedTracksReplaceTheStaticValues) {
    Node& node = tree.Add(tree.root());
    node.vRotate = {0, 0, 45};
    node.vOrientation = {0, 0, 90};
    node.vPos = {5, 5, 5};
    node.trackRotate.strExpression = "time*30";   // 60 degrees at 2 s, whatever vRotate holds
    ParseTrackExpression(node.trackRotate);
    test::SetSamples(node.trackOrientation, {{0, 0, 0, 0}});
    node.trackPos.strExpression = "time*1";
    ParseTrackExpression(node.trackPos);
    test::SetSamples(node.trackAlpha, {{0, 30, 0, 0}});
    Compute(node, 2);
    const float angle = 60 * kDegreesToRadians;
    EXPECT_TRUE(Near(Map(node, {1, 0, 0}), {7 + std::cos(angle), 7 + std::sin(angle), 7}, 1e-5f));
    EXPECT_FLOAT_EQ(FrameOf(node).fOpacity, 30);
}

TEST_F(Transform, OpacityMultipliesDownTheDocumentNesting) {
    Node& precomp = tree.Add(tree.root());
    WritableFrameOf(precomp).fOpacity = 50;
    Node& other = tree.Add(tree.root());
    WritableFrameOf(other).fOpacity = 10;

    Node& nested = tree.Add(precomp);
    nested.vAlpha = {80, 0, 0};
    Compute(nested);
    EXPECT_FLOAT_EQ(FrameOf(nested).fOpacity, 40);

    tree.Link(nested, other);   // linked under a layer at 10 %: still read under the precomposition
    Compute(nested);
    EXPECT_FLOAT_EQ(FrameOf(nested).fOpacity, 40);

    Node& unlinked = tree.Add(precomp);   // its link named no node: no pOrigParent
    unlinked.vAlpha = {80, 0, 0};
    unlinked.nSettedParentId = 99;
    Compute(unlinked);
    EXPECT_FLOAT_EQ(FrameOf(unlinked).fOpacity, 80);

    tree.root().vAlpha = {70, 0, 0};
    Compute(tree.root());
    EXPECT_FLOAT_EQ(FrameOf(tree.root()).fOpacity, 70);
}

TEST_F(Transform, DrawingMatrixExchangesTheYAndZAxes) {
    Node& node = tree.Add(tree.root());
    node.vPos = {1, 2, 3};
    Compute(node);
    EXPECT_TRUE(Near(Translation(FrameOf(node).matDraw), {1, 3, 2}, 0));

    Matrix4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i + 1);
    const int axis[4] = {0, 2, 1, 3};
    Matrix4 exchanged = ExchangeYZ(m);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(exchanged.at(i, j), m.at(axis[i], axis[j])) << i << j;
    }
}

// The matrices of a static layer turned about z alone, as the operations
// define them: the whole rotation and orientation, the affine transformation,
// the product with the parent and the exchange as two products.
struct Chain {
    Matrix4 world, draw;
};
Chain WholeChain(const Node& node, const Matrix4& parentWorld) {
    const Quaternion q = QuaternionProduct(
        YawPitchRollQuaternion(node.vRotate.y * kDegreesToRadians, node.vRotate.x * kDegreesToRadians,
                               node.vRotate.z * kDegreesToRadians),
        YawPitchRollQuaternion(0, 0, 0));
    const Vec3& a = node.vAnchorPoint;
    const Vec3 offset = {node.vPos.x - a.x, node.vPos.y - a.y, node.vPos.z - a.z};
    Chain chain;
    chain.world = Multiply(AffineTransformation(a, node.vScale, a, q, offset), parentWorld);
    static constexpr Matrix4 x{{1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}};
    chain.draw = Multiply(Multiply(x, chain.world), x);
    return chain;
}

::testing::AssertionResult SameBits(const Matrix4& actual, const Matrix4& expected, const char* which) {
    for (int i = 0; i < 16; ++i) {
        // Which NaN a product of two NaNs gives is the compiler's choice of operand order.
        if (std::isnan(actual.m[i]) && std::isnan(expected.m[i])) continue;
        if (std::bit_cast<uint32_t>(actual.m[i]) != std::bit_cast<uint32_t>(expected.m[i])) {
            return ::testing::AssertionFailure() << which << " element " << i << ": " << actual.m[i]
                                                 << " instead of " << expected.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// A layer turned about z alone, upright, takes a shorter way to its
// matrices, and under a parent whose world matrix is the identity (the
// composition) a shorter one still: the same bits as the whole chain, for
// zeros of either sign, denormals, overflows, infinities and NaNs.
TEST_F(Transform, TurnedAboutZAloneAsTheWholeChain) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float angles[] = {0.0f, -0.0f, 30.0f, -135.5f, 90.0f, 180.0f, -360.0f, 45.0f, 1e-45f, 1e9f, -3e38f, inf, nan};
    const Vec3 scales[] = {{1, 1, 1}, {0, -0.0f, 2}, {-1.5f, 0.25f, -0.0f}, {1e-45f, -1e-40f, 1}, {3e38f, 1, 1},
                           {1, -inf, 1}, {1, 1, nan}};
    const Vec3 anchors[] = {{-0.0f, 8, 0}, {32, 32, -0.0f}, {0, 0, 0}, {1e-45f, -0.0f, 3e38f}, {inf, 0, 0}};
    const Vec3 positions[] = {{3, -0.0f, 0}, {-0.0f, -0.0f, -0.0f}, {-32, 32, 1e-44f}, {3e38f, -3e38f, 0}, {0, nan, 0}};
    Node& composition = tree.root();
    Node& turned = tree.Add(composition);
    WritableFrameOf(turned).matWorld = Multiply(RotationX(0.7f), Matrix4{});
    WritableFrameOf(turned).matWorld.at(3, 1) = -0.0f;
    Node* parents[] = {&composition, &turned};
    for (Node* parent : parents) {
        Node& node = tree.Add(*parent);
        for (float angle : angles) {
            for (const Vec3& scale : scales) {
                for (const Vec3& anchor : anchors) {
                    for (const Vec3& position : positions) {
                        node.vRotate = {0, 0, angle};
                        node.vScale = scale;
                        node.vAnchorPoint = anchor;
                        node.vPos = position;
                        Compute(node);
                        const Chain chain = WholeChain(node, FrameOf(*parent).matWorld);
                        ASSERT_TRUE(SameBits(FrameOf(node).matWorld, chain.world, "world"))
                            << angle << " " << test::Describe(scale) << test::Describe(anchor)
                            << test::Describe(position);
                        ASSERT_TRUE(SameBits(FrameOf(node).matDraw, chain.draw, "draw")) << angle;
                    }
                }
            }
        }
    }
}

// The same over values drawn at random, mostly ordinary layers' values with
// now and then a special one, and any angle.
TEST_F(Transform, TurnedAboutZAloneAsTheWholeChainAtRandom) {
    const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-45f, -1e-38f, 3e38f, -1e20f,
                             std::numeric_limits<float>::infinity()};
    std::mt19937 random(11);
    auto draw = [&]() {
        switch (random() % 8) {
        case 0: return special[random() % std::size(special)];
        case 1: return std::bit_cast<float>(static_cast<uint32_t>(random()));   // any float
        default: return static_cast<float>(static_cast<int32_t>(random() % 20001) - 10000) / 8;
        }
    };
    Node& node = tree.Add(tree.root());
    for (int round = 0; round < 20000; ++round) {
        node.vRotate = {0, 0, draw()};
        node.vScale = {draw() / 64, draw() / 64, draw() / 64};
        node.vAnchorPoint = {draw(), draw(), draw()};
        node.vPos = {draw(), draw(), draw()};
        Compute(node);
        const Chain chain = WholeChain(node, FrameOf(tree.root()).matWorld);
        ASSERT_TRUE(SameBits(FrameOf(node).matWorld, chain.world, "world")) << "round " << round;
        ASSERT_TRUE(SameBits(FrameOf(node).matDraw, chain.draw, "draw")) << "round " << round;
    }
}

// The exchange moves elements instead of multiplying; the products' signed
// zeros, infinities and NaNs must come out as the products make them.
TEST(ExchangeYZ, AsTheTwoProductsToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float palette[] = {0.0f, -0.0f, 0.0f, -0.0f, 1.0f, -2.5f, 1e-45f, -3e38f, 7.0f, inf, -inf,
                             std::numeric_limits<float>::quiet_NaN()};
    static constexpr Matrix4 x{{1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        // Mostly finite matrices, most elements zeros, as layers' matrices are.
        const size_t choices = round % 4 == 0 ? std::size(palette) : std::size(palette) - 3;
        Matrix4 m;
        for (float& element : m.m) element = palette[random() % choices];
        const Matrix4 expected = Multiply(Multiply(x, m), x), actual = ExchangeYZ(m);
        for (int i = 0; i < 16; ++i) {
            // Which NaN a product of two NaNs gives is the compiler's choice of operand order.
            if (std::isnan(expected.m[i]) && std::isnan(actual.m[i])) continue;
            ASSERT_EQ(std::bit_cast<uint32_t>(actual.m[i]), std::bit_cast<uint32_t>(expected.m[i]))
                << "round " << round << ", element " << i;
        }
    }
}

TEST_F(Transform, CameraWritesFieldOfViewEyeAndTarget) {
    Node& parent = tree.Add(tree.root());
    Node& cam = tree.Add(parent);
    cam.bIsCamera = true;
    cam.vCameraZoom = {360, 0, 0};   // half the height of 720
    cam.vPos = {0, 0, -500};
    cam.vAnchorPoint = {10, 20, 30};
    cam.vRotate = {0, 0, 90};        // not evaluated for a camera
    Compute(cam);
    EXPECT_EQ(camera.fCameraFov, 89.99999237f);
    EXPECT_TRUE(Near(camera.vCameraEye, {0, -500, 0}, 0));
    EXPECT_TRUE(Near(camera.vCameraTarget, {10, 30, 20}, 0));
    EXPECT_EQ(camera.nCameraType, 1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(FrameOf(cam).matDraw.m[i], Matrix4{}.m[i]);

    cam.vCameraZoom = {0, 0, 0};
    WritableFrameOf(parent).matWorld = Matrix4{};
    WritableFrameOf(parent).matWorld.at(3, 1) = 100;   // the camera moves with its parent
    test::SetSamples(cam.trackPos, {{0, 1, 2, 3}});
    Compute(cam);
    EXPECT_EQ(camera.fCameraFov, 179.99998f);
    EXPECT_TRUE(Near(camera.vCameraEye, {1, 3, 102}, 0));
    EXPECT_TRUE(Near(camera.vCameraTarget, {10, 30, 120}, 0));
}

}  // namespace
}  // namespace mova
