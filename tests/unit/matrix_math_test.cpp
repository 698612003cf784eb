/*
 * Checks the matrix and quaternion functions in two ways: against known geometry and chains of
 * simpler factors within a tolerance, and against plain element-by-element forms bit for bit.
 * Vectors are rows multiplied from the left, so the first factor of a product acts first and a
 * translation sits in the fourth row. The random tests use fixed seeds, so a failure comes back on
 * the next run. Adding or removing a draw shifts every value drawn after it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "animation/matrix_math.h"
#include "layer_tree.h"

namespace mova {
namespace {

using test::Near;

constexpr float kPi = 3.14159265f;

::testing::AssertionResult MatricesNear(const Matrix4& a, const Matrix4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that a NaN, for which every comparison is false, counts as a
        // difference.
        if (!(std::fabs(a.m[i] - b.m[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Angles cover two full turns either way, so results must not depend on angles being reduced
// first. Each test gets a new fixture and starts from the same seed.
class RandomRotations : public ::testing::Test {
protected:
    float Angle() { return angle_(random_); }
    Vec3 Vector() { return {unit_(random_), unit_(random_), unit_(random_)}; }
    // The compiler chooses the order in which function arguments are drawn, so which draw becomes
    // the yaw may differ between compilers; the braced list in Vector is drawn left to right.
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
        // A float cannot hold a quarter turn exactly, so its cosine is a tiny number and not 0;
        // the tolerance covers that.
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
        // Components reach 100, so this tolerance corresponds to about 1e-5 per matrix element,
        // the one used where matrices are compared directly.
        ASSERT_TRUE(Near(TransformCoord(v, actual), TransformCoord(v, expected), 1e-3f))
            << "yaw " << yaw << " pitch " << pitch << " roll " << roll;
    }
}

TEST_F(RandomRotations, ProductMatrixIsTheProductOfTheMatrices) {
    for (int i = 0; i < 2000; ++i) {
        Quaternion first = Rotation(), then = Rotation();
        Matrix4 expected = Multiply(RotationMatrix(first), RotationMatrix(then));
        // QuaternionProduct takes its factors in the order of Multiply, first rotation first.
        // Matrices are compared because q and -q are the same rotation and would differ as
        // quaternions.
        ASSERT_TRUE(MatricesNear(RotationMatrix(QuaternionProduct(first, then)), expected, 1e-5f));
    }
}

TEST_F(RandomRotations, MatrixToQuaternionGivesTheSameRotation) {
    const float half = kPi;
    // Half turns have a trace of -1 and take the branches led by the diagonal.
    Matrix4 halfTurns[] = {RotationX(half), RotationY(half), RotationZ(half),
                           YawPitchRollMatrix(half, 0.3f, 0)};
    // In a half turn w is 0, so a conversion that divides by w has nothing to work with. The
    // fourth matrix is also a half turn, about a tilted axis, since w = cos(pi/2) · cos(0.15).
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
        // Division by 50 gives factors from -2 to 2, so mirroring is covered as well.
        Vec3 s{unit_(random_) / 50, unit_(random_) / 50, unit_(random_) / 50};
        Quaternion q = Rotation();
        // Spells out the order that AffineTransformation must keep: move the scaling centre k to
        // the origin, scale, move back, do the same around the rotation centre c, then translate
        // by d. The loop multiplies on the right, so each factor acts after those before it.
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
    // A plain blend of q and -q would be zero at 0.5 and have no direction; Slerp has to flip one
    // sign first.
    Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    for (float f : {0.0f, 0.3f, 0.5f, 1.0f}) {
        EXPECT_TRUE(MatricesNear(RotationMatrix(Slerp(q, negated, f)), RotationMatrix(q), 1e-5f));
    }
}

// Moving elements must give what the products give, signed zeros included.
TEST(MatrixMath, ProductsWithAPermutationAsMultiplyToTheBit) {
    // Six of the ten values are zeros, because a product adds up zeros of both signs: 0 + -0 gives
    // 0, but -0 + -0 gives -0. Moving an element must end with the sign that the sum would have.
    const float values[] = {0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 1.0f, -2.5f, 1e-45f, -3e38f};
    // axis[i] is the column of the 1 in row i of P, so row i of P · m is row axis[i] of m. {3, 0,
    // 1, 2} is the one entry that is not its own inverse, so it is the one that exposes a mix-up
    // of P and its transpose.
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
            // fabs also turns -0 into 0, which a test for negative values would miss.
            for (int i = 0; i < 4; ++i) affine.at(i, 3) = std::fabs(affine.at(i, 3));
            const Matrix4 moved = PermutedAffine(axis, affine);
            const Matrix4 both = Multiply(Multiply(p, affine), pTransposed);
            const Matrix4 same = PermutedAffine(kSame, affine);
            const Matrix4 timesIdentity = Multiply(affine, Matrix4{});
            for (int i = 0; i < 16; ++i) {
                // Compared as bits, since == treats 0 and -0 as equal.
                ASSERT_EQ(std::bit_cast<uint32_t>(left.m[i]), std::bit_cast<uint32_t>(leftProduct.m[i])) << i;
                ASSERT_EQ(std::bit_cast<uint32_t>(right.m[i]), std::bit_cast<uint32_t>(rightProduct.m[i])) << i;
                ASSERT_EQ(std::bit_cast<uint32_t>(moved.m[i]), std::bit_cast<uint32_t>(both.m[i])) << i;
                ASSERT_EQ(std::bit_cast<uint32_t>(same.m[i]), std::bit_cast<uint32_t>(timesIdentity.m[i])) << i;
            }
        }
    }
    Matrix4 notIdentity;
    // Equal to the identity by ==, yet not by its bits, and IsIdentity goes by the bits.
    notIdentity.at(2, 1) = -0.0f;
    EXPECT_TRUE(IsIdentity(Matrix4{}));
    EXPECT_FALSE(IsIdentity(notIdentity));
}

// The forms of the products and of the affine transformation element by
// element, one scalar operation at a time: what the row forms must give.
Matrix4 ElementProduct(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Starts from the first product and not from 0, because 0 + -0 would lose the sign of
            // a negative zero. The other terms are added in rising k, as float addition gives
            // different bits in a different order.
            float sum = a.at(i, 0) * b.at(0, j);
            for (int k = 1; k < 4; ++k) sum += a.at(i, k) * b.at(k, j);
            r.at(i, j) = sum;
        }
    }
    return r;
}

Matrix4 ElementAffine(const Vec3& scalingCentre, const Vec3& scaling, const Vec3& rotationCentre,
                      const Quaternion& q, const Vec3& translation) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                           {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                           {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
    const float s[3] = {scaling.x, scaling.y, scaling.z};
    const float k[3] = {scalingCentre.x, scalingCentre.y, scalingCentre.z};
    const float c[3] = {rotationCentre.x, rotationCentre.y, rotationCentre.z};
    const float d[3] = {translation.x, translation.y, translation.z};
    Matrix4 m;
    float offset[3];
    for (int i = 0; i < 3; ++i) {
        // Where the origin lands after scaling about k, seen from the rotation centre. With k = c
        // = 10 and s = 2 this is -20 + 10 - 10 = -20; without rotation, adding c back gives -10,
        // and the point 10 maps to 20 - 10 = 10, so the centre stays put.
        offset[i] = (-k[i] * s[i] + k[i]) - c[i];
        for (int j = 0; j < 3; ++j) m.at(i, j) = s[i] * r[i][j];
        m.at(i, 3) = 0;
    }
    for (int j = 0; j < 3; ++j) {
        float sum = offset[0] * r[0][j];
        sum += offset[1] * r[1][j];
        sum += offset[2] * r[2][j];
        // The brackets fix the order of rounding, and the bits depend on it.
        m.at(3, j) = (sum + c[j]) + d[j];
    }
    m.at(3, 3) = 1;
    return m;
}

::testing::AssertionResult SameBits(const Matrix4& actual, const Matrix4& expected) {
    for (int i = 0; i < 16; ++i) {
        // Which NaN a product of two NaNs gives is the compiler's choice of operand order.
        if (std::isnan(actual.m[i]) && std::isnan(expected.m[i])) continue;
        if (std::bit_cast<uint32_t>(actual.m[i]) != std::bit_cast<uint32_t>(expected.m[i])) {
            return ::testing::AssertionFailure() << "element " << i << ": " << actual.m[i] << " instead of "
                                                 << expected.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Mostly ordinary values, now and then a zero of either sign, a denormal,
// a value whose products overflow, an infinity, a NaN or any bits at all.
class SpecialValues : public ::testing::Test {
protected:
    float Draw() {
        static const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 0.5f, 1e-45f, -1e-40f, 1e-20f, 3e38f,
                                        -1e30f, std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::quiet_NaN()};
        // One draw in six comes from the table and one in six is an arbitrary bit pattern. The
        // rest are multiples of 1/64 from -156.25 to 156.25, which a float holds exactly.
        switch (random_() % 6) {
        case 0: return special[random_() % std::size(special)];
        // bit_cast needs equal sizes, and the generator's result type may be wider than 32 bits.
        case 1: return std::bit_cast<float>(static_cast<uint32_t>(random_()));
        // The cast to a signed type comes before the subtraction, which would otherwise wrap
        // around for values below 10000.
        default: return static_cast<float>(static_cast<int32_t>(random_() % 20001) - 10000) / 64;
        }
    }
    Vec3 DrawVector() { return {Draw(), Draw(), Draw()}; }
    // A unit quaternion with now and then a special component.
    Quaternion DrawRotation() {
        Quaternion q = YawPitchRollQuaternion(angle_(random_), angle_(random_), angle_(random_));
        float* const parts[] = {&q.x, &q.y, &q.z, &q.w};
        // One rotation in four gets a replaced component and is then usually no unit quaternion,
        // so the forms must agree for any input.
        if (random_() % 4 == 0) *parts[random_() % 4] = Draw();
        return q;
    }
    Matrix4 DrawMatrix() {
        Matrix4 m;
        // The extra zeros meet infinities in the products, where 0 · infinity gives NaN.
        for (float& element : m.m) element = random_() % 3 == 0 ? 0.0f : Draw();
        return m;
    }

    std::mt19937 random_{20260101u};
    std::uniform_real_distribution<float> angle_{-2 * kPi, 2 * kPi};
};

TEST_F(SpecialValues, ProductsAndAffineTransformationAsElementByElement) {
    for (int round = 0; round < 50000; ++round) {
        const Matrix4 a = DrawMatrix(), b = DrawMatrix();
        ASSERT_TRUE(SameBits(Multiply(a, b), ElementProduct(a, b))) << "product, round " << round;
        const Vec3 k = DrawVector(), s = DrawVector(), d = DrawVector();
        // In odd rounds both centres are the same.
        const Vec3 c = round % 2 ? k : DrawVector();   // a layer's two centres are its anchor point
        const Quaternion q = DrawRotation();
        ASSERT_TRUE(SameBits(AffineTransformation(k, s, c, q, d), ElementAffine(k, s, c, q, d)))
            << "affine, round " << round;
        // The quaternion product on four lanes against the one written component by component.
        const Quaternion then = DrawRotation();
        // The reference here is the library's own scalar product, which
        // ProductMatrixIsTheProductOfTheMatrices checks against matrices.
        const Quaternion expected = QuaternionProduct(q, then);
        float actual[4];
        StoreQuad(actual, QuaternionProduct(QuadOf(q), QuadOf(then)));
        const float wanted[4] = {expected.x, expected.y, expected.z, expected.w};
        for (int i = 0; i < 4; ++i) {
            if (std::isnan(actual[i]) && std::isnan(wanted[i])) continue;
            ASSERT_EQ(std::bit_cast<uint32_t>(actual[i]), std::bit_cast<uint32_t>(wanted[i]))
                << "quaternion product, round " << round << ", component " << i;
        }
    }
}

// The tests on whole matrices against the same tests element by element.
TEST_F(SpecialValues, MatrixTestsAsElementByElement) {
    for (int round = 0; round < 50000; ++round) {
        Matrix4 m;
        // Near the identity and affine transforms, where the answers change.
        for (int i = 0; i < 16; ++i) {
            // In a row-by-row 4×4 array the diagonal is at 0, 5, 10 and 15.
            const float identity = i % 5 == 0 ? 1.0f : 0.0f;
            // A quarter of the elements are drawn freely and an eighth of the others are negated,
            // which also yields -0. About 0.656 of them stay as they are, and 0.656 to the power
            // of 16 leaves some sixty exact identities in 50000 rounds, so the positive answer is
            // tested too.
            m.m[i] = random_() % 4 == 0 ? Draw() : random_() % 8 == 0 ? -identity : identity;
        }
        bool finite = true, identity = true, unsigned4th = true;
        for (int i = 0; i < 16; ++i) {
            finite = finite && std::isfinite(m.m[i]);
            identity = identity && std::bit_cast<uint32_t>(m.m[i]) == std::bit_cast<uint32_t>(Matrix4{}.m[i]);
            // signbit also sees the sign of a zero or a NaN, which < 0 does not.
            if (i % 4 == 3) unsigned4th = unsigned4th && !std::signbit(m.m[i]);
        }
        ASSERT_EQ(IsFinite(m), finite) << round;
        ASSERT_EQ(IsIdentity(m), identity) << round;
        ASSERT_EQ(FourthColumnUnsigned(m), unsigned4th) << round;
        // These forms replace products by moving elements, which holds for finite matrices alone:
        // in a real product an infinity would meet a 0 and give NaN.
        if (finite && unsigned4th) {
            static constexpr int kSame[4] = {0, 1, 2, 3};
            static constexpr int kExchange[4] = {0, 2, 1, 3};
            const MatrixRows rows = RowsOf(m);
            ASSERT_TRUE(SameBits(MatrixOf(UnsignedAffine(rows)), PermutedAffine(kSame, m))) << round;
            // kExchange swaps the second and third axes in both rows and columns.
            ASSERT_TRUE(SameBits(MatrixOf(ExchangedAffine(rows)), PermutedAffine(kExchange, m))) << round;
        }
    }
}

TEST(MatrixMath, TransformCoordDividesByW) {
    Matrix4 m;
    m.at(3, 3) = 2;
    m.at(3, 0) = 4;
    // For x: 2 + 4 = 6 and w = 2, so 3; y and z are just halved.
    EXPECT_TRUE(Near(TransformCoord({2, 4, 6}, m), {3, 2, 3}));
}

}  // namespace
}  // namespace mova
