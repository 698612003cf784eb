#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "animation/matrix_math.h"
#include "layer_tree.h"

namespace mova {
namespace {

using test::Near;

constexpr float kPi = 3.14159265f;

::testing::AssertionResult MatricesNear(const Matrix4& a, const Matrix4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(a.m[i] - b.m[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

class RandomRotations : public ::testing::Test {
protected:
    float Angle() { return angle_(random_); }
    Vec3 Vector() { return {unit_(random_), unit_(random_), unit_(random_)}; }
    Quaternion Rotation() { return YawPitchRollQuaternion(Angle(), Angle(), Angle()); }

    std::mt19937 random_{20240611u};
    std::uniform_real_distribution<float> angle_{-2 * kPi, 2 * kPi};
    std::uniform_real_distribution<float> unit_{-100.0f, 100.0f};
};

TEST(MatrixMath, ProductAppliesTheLeftFactorFirst) {
    // Translate by (1, 0, 0), then scale by 2: the origin lands on (2, 0, 0).
    Matrix4 m = Multiply(Translation({1, 0, 0}), Scaling({2, 2, 2}));
    EXPECT_TRUE(Near(TransformCoord({0, 0, 0}, m), {2, 0, 0}));
    EXPECT_TRUE(Near(TransformCoord({0, 0, 0}, Multiply(Scaling({2, 2, 2}), Translation({1, 0, 0}))),
                     {1, 0, 0}));
}

TEST(MatrixMath, ElementaryRotationsAreLeftHanded) {
    const float quarter = kPi / 2;
    struct Case {
        const char* name;
        Matrix4 rotation;
        Vec3 from, to;
    } cases[] = {
        {"z turns x into y", RotationZ(quarter), {1, 0, 0}, {0, 1, 0}},
        {"x turns y into z", RotationX(quarter), {0, 1, 0}, {0, 0, 1}},
        {"y turns z into x", RotationY(quarter), {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(TransformCoord(c.from, c.rotation), c.to, 1e-6f)) << c.name;
    }
}

TEST(MatrixMath, YawPitchRollRollsFirstAndYawsLast) {
    // Roll turns x into y, which the yaw about y then leaves alone; in the
    // opposite order x would end on -z.
    const float quarter = kPi / 2;
    Matrix4 m = YawPitchRollMatrix(quarter, 0, quarter);
    EXPECT_TRUE(Near(TransformCoord({1, 0, 0}, m), {0, 1, 0}, 1e-6f));
    Matrix4 q = RotationMatrix(YawPitchRollQuaternion(quarter, 0, quarter));
    EXPECT_TRUE(Near(TransformCoord({1, 0, 0}, q), {0, 1, 0}, 1e-6f));
}

TEST_F(RandomRotations, QuaternionTurnsVectorsAsTheYawPitchRollMatrix) {
    for (int i = 0; i < 2000; ++i) {
        float yaw = Angle(), pitch = Angle(), roll = Angle();
        Matrix4 expected = YawPitchRollMatrix(yaw, pitch, roll);
        Matrix4 actual = RotationMatrix(YawPitchRollQuaternion(yaw, pitch, roll));
        Vec3 v = Vector();
        ASSERT_TRUE(Near(TransformCoord(v, actual), TransformCoord(v, expected), 1e-3f))
            << "yaw " << yaw << " pitch " << pitch << " roll " << roll;
    }
}

TEST_F(RandomRotations, ProductMatrixIsTheProductOfTheMatrices) {
    for (int i = 0; i < 2000; ++i) {
        Quaternion first = Rotation(), then = Rotation();
        Matrix4 expected = Multiply(RotationMatrix(first), RotationMatrix(then));
        ASSERT_TRUE(MatricesNear(RotationMatrix(QuaternionProduct(first, then)), expected, 1e-5f));
    }
}

TEST_F(RandomRotations, MatrixToQuaternionGivesTheSameRotation) {
    const float half = kPi;
    // Half turns have a trace of -1 and take the branches led by the diagonal.
    Matrix4 halfTurns[] = {RotationX(half), RotationY(half), RotationZ(half),
                           YawPitchRollMatrix(half, 0.3f, 0)};
    for (const Matrix4& m : halfTurns) {
        EXPECT_TRUE(MatricesNear(RotationMatrix(QuaternionFromMatrix(m)), m, 1e-5f));
    }
    for (int i = 0; i < 2000; ++i) {
        Matrix4 m = RotationMatrix(Rotation());
        ASSERT_TRUE(MatricesNear(RotationMatrix(QuaternionFromMatrix(m)), m, 1e-5f));
    }
}

TEST_F(RandomRotations, AffineTransformationIsTheChainOfItsFactors) {
    for (int i = 0; i < 500; ++i) {
        Vec3 k = Vector(), c = Vector(), d = Vector();
        Vec3 s{unit_(random_) / 50, unit_(random_) / 50, unit_(random_) / 50};
        Quaternion q = Rotation();
        Matrix4 chain = Translation({-k.x, -k.y, -k.z});
        for (const Matrix4& factor : {Scaling(s), Translation(k), Translation({-c.x, -c.y, -c.z}),
                                      RotationMatrix(q), Translation(c), Translation(d)}) {
            chain = Multiply(chain, factor);
        }
        ASSERT_TRUE(MatricesNear(AffineTransformation(k, s, c, q, d), chain, 1e-3f));
    }
}

TEST(MatrixMath, SlerpTakesTheShorterArcAndIgnoresTheSign) {
    const float eighth = kPi / 4;
    Quaternion identity;
    Quaternion quarterY = YawPitchRollQuaternion(kPi / 2, 0, 0);
    Quaternion expected = YawPitchRollQuaternion(eighth, 0, 0);
    Quaternion halfway = Slerp(identity, quarterY, 0.5f);
    EXPECT_NEAR(halfway.x, expected.x, 1e-6f);
    EXPECT_NEAR(halfway.y, expected.y, 1e-6f);
    EXPECT_NEAR(halfway.z, expected.z, 1e-6f);
    EXPECT_NEAR(halfway.w, expected.w, 1e-6f);
    // From q to -q there is nothing to turn: every step is q's rotation.
    Quaternion q = YawPitchRollQuaternion(0.7f, -0.2f, 1.1f);
    Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    for (float f : {0.0f, 0.3f, 0.5f, 1.0f}) {
        EXPECT_TRUE(MatricesNear(RotationMatrix(Slerp(q, negated, f)), RotationMatrix(q), 1e-5f));
    }
}

// Moving elements must give what the products give, signed zeros included.
TEST(MatrixMath, ProductsWithAPermutationAsMultiplyToTheBit) {
    const float values[] = {0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 1.0f, -2.5f, 1e-45f, -3e38f};
    const int axes[][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {3, 0, 1, 2}, {1, 0, 3, 2}};
    static constexpr int kSame[4] = {0, 1, 2, 3};
    std::mt19937 random(11);
    for (const auto& axis : axes) {
        Matrix4 p;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) p.at(i, j) = axis[i] == j ? 1.0f : 0.0f;
        }
        Matrix4 pTransposed;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) pTransposed.at(i, j) = p.at(j, i);
        }
        for (int round = 0; round < 5000; ++round) {
            Matrix4 m;
            for (float& element : m.m) element = values[random() % std::size(values)];
            const Matrix4 left = PermutationTimes(axis, m), right = TimesPermutation(m, axis);
            const Matrix4 leftProduct = Multiply(p, m), rightProduct = Multiply(m, pTransposed);
            // With an unsigned fourth column (an affine transform's) both
            // products at once, and m · I alone, by moving elements.
            Matrix4 affine = m;
            for (int i = 0; i < 4; ++i) affine.at(i, 3) = std::fabs(affine.at(i, 3));
            const Matrix4 moved = PermutedAffine(axis, affine);
            const Matrix4 both = Multiply(Multiply(p, affine), pTransposed);
            const Matrix4 same = PermutedAffine(kSame, affine);
            const Matrix4 timesIdentity = Multiply(affine, Matrix4{});
            for (int i = 0; i < 16; ++i) {
                ASSERT_EQ(std::bit_cast<uint32_t>(left.m[i]), std::bit_cast<uint32_t>(leftProduct.m[i])) << i;
                ASSERT_EQ(std::bit_cast<uint32_t>(right.m[i]), std::bit_cast<uint32_t>(rightProduct.m[i])) << i;
                ASSERT_EQ(std::bit_cast<uint32_t>(moved.m[i]), std::bit_cast<uint32_t>(both.m[i])) << i;
                ASSERT_EQ(std::bit_cast<uint32_t>(same.m[i]), std::bit_cast<uint32_t>(timesIdentity.m[i])) << i;
            }
        }
    }
    Matrix4 notIdentity;
    notIdentity.at(2, 1) = -0.0f;
    EXPECT_TRUE(IsIdentity(Matrix4{}));
    EXPECT_FALSE(IsIdentity(notIdentity));
}

TEST(MatrixMath, TransformCoordDividesByW) {
    Matrix4 m;
    m.at(3, 3) = 2;
    m.at(3, 0) = 4;
    EXPECT_TRUE(Near(TransformCoord({2, 4, 6}, m), {3, 2, 3}));
}

}  // namespace
}  // namespace mova
