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

// A layer turned about z alone, upright, takes a shorter way to its
// matrices: the same bits as the whole rotation and orientation.
TEST_F(Transform, TurnedAboutZAloneAsTheWholeRotation) {
    const float inf = std::numeric_limits<float>::infinity();
    const float angles[] = {0.0f, -0.0f, 30.0f, -135.5f, 90.0f, 180.0f, 1e9f, -3e38f, inf,
                            std::numeric_limits<float>::quiet_NaN()};
    const Vec3 scales[] = {{1, 1, 1}, {0, -0.0f, 2}, {-1.5f, 0.25f, -0.0f}};
    Node& parent = tree.Add(tree.root());
    Node& node = tree.Add(parent);
    WritableFrameOf(parent).matWorld = Multiply(RotationX(0.7f), Matrix4{});
    WritableFrameOf(parent).matWorld.at(3, 1) = -0.0f;
    for (float angle : angles) {
        for (const Vec3& scale : scales) {
            node.vRotate = {0, 0, angle};
            node.vScale = scale;
            node.vPos = {3, -0.0f, 0};
            node.vAnchorPoint = {-0.0f, 8, 0};
            Compute(node);
            const Quaternion q = QuaternionProduct(
                YawPitchRollQuaternion(0.0f * kDegreesToRadians, 0.0f * kDegreesToRadians, angle * kDegreesToRadians),
                YawPitchRollQuaternion(0, 0, 0));
            const Vec3 offset = {3 - -0.0f, -0.0f - 8, 0 - 0.0f};
            const Matrix4 world = Multiply(AffineTransformation(node.vAnchorPoint, scale, node.vAnchorPoint, q, offset),
                                           FrameOf(parent).matWorld);
            static constexpr Matrix4 x{{1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}};
            const Matrix4 draw = Multiply(Multiply(x, world), x);
            for (int i = 0; i < 16; ++i) {
                ASSERT_EQ(std::bit_cast<uint32_t>(FrameOf(node).matWorld.m[i]), std::bit_cast<uint32_t>(world.m[i]))
                    << angle << ", element " << i;
                ASSERT_EQ(std::bit_cast<uint32_t>(FrameOf(node).matDraw.m[i]), std::bit_cast<uint32_t>(draw.m[i]))
                    << angle << ", element " << i;
            }
        }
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
