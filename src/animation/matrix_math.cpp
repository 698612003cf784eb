/*
 * Builds rotation, scaling and translation matrices, converts between matrices and quaternions,
 * interpolates quaternions and transforms points. The permutation products work on the elements'
 * bit patterns instead of multiplying, so that even the sign of a zero comes out as the full
 * product would give it. Slerp is split in two: the arc found once for a pair is then reused for
 * each fraction. Nothing here keeps state between calls.
 */
#include "animation/matrix_math.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "animation/trig.h"

namespace mova {
namespace {

// Sets the upper-left 3x3 block alone; the fourth row and column stay as a default Matrix4 has
// them, so the builders below depend on that default.
Matrix4 FromRows(float m11, float m12, float m13, float m21, float m22, float m23, float m31,
                 float m32, float m33) {
    Matrix4 m;
    m.at(0, 0) = m11, m.at(0, 1) = m12, m.at(0, 2) = m13;
    m.at(1, 0) = m21, m.at(1, 1) = m22, m.at(1, 2) = m23;
    m.at(2, 0) = m31, m.at(2, 1) = m32, m.at(2, 2) = m33;
    return m;
}

constexpr uint32_t kSign = 0x80000000u;

// Integer patterns, because a float comparison cannot tell -0 from +0.
struct Bits {
    uint32_t b[16];
};

Bits BitsOf(const Matrix4& m) {
    Bits bits;
    for (int i = 0; i < 16; ++i) bits.b[i] = std::bit_cast<uint32_t>(m.m[i]);
    return bits;
}

// The element, or for a zero the zero of `zeroSign`.
uint32_t Picked(uint32_t element, uint32_t zeroSign) {
    return (element & ~kSign) != 0 ? element : zeroSign;
}

}  // namespace

Matrix4 PermutationTimes(const int axis[4], const Matrix4& m) {
    const Bits bits = BitsOf(m);
    uint32_t columnSign[4];
    for (int j = 0; j < 4; ++j) {
        // The sign survives the AND only when all four elements of the column carry it. A column
        // (-0, -1, -2, -3) sums to -0 where the -0 is picked; with 5 in place of -1, one product
        // is +0 and so is the sum.
        columnSign[j] = bits.b[j] & bits.b[4 + j] & bits.b[8 + j] & bits.b[12 + j] & kSign;
    }
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i * 4 + j] = std::bit_cast<float>(Picked(bits.b[axis[i] * 4 + j], columnSign[j]));
        }
    }
    return r;
}

Matrix4 TimesPermutation(const Matrix4& m, const int axis[4]) {
    const Bits bits = BitsOf(m);
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        const uint32_t* row = bits.b + i * 4;
        const uint32_t rowSign = row[0] & row[1] & row[2] & row[3] & kSign;
        for (int j = 0; j < 4; ++j) r.m[i * 4 + j] = std::bit_cast<float>(Picked(row[axis[j]], rowSign));
    }
    return r;
}

Matrix4 Translation(const Vec3& v) {
    Matrix4 m;
    m.at(3, 0) = v.x, m.at(3, 1) = v.y, m.at(3, 2) = v.z;
    return m;
}

Matrix4 Scaling(const Vec3& s) { return FromRows(s.x, 0, 0, 0, s.y, 0, 0, 0, s.z); }

Matrix4 RotationX(float radians) {
    float s, c;
    SineCosine(radians, s, c);
    return FromRows(1, 0, 0, 0, c, s, 0, -s, c);
}

Matrix4 RotationY(float radians) {
    float s, c;
    SineCosine(radians, s, c);
    return FromRows(c, 0, -s, 0, 1, 0, s, 0, c);
}

Matrix4 RotationZ(float radians) {
    float s, c;
    SineCosine(radians, s, c);
    return FromRows(c, s, 0, -s, c, 0, 0, 0, 1);
}

Matrix4 YawPitchRollMatrix(float yaw, float pitch, float roll) {
    return Multiply(Multiply(RotationZ(roll), RotationX(pitch)), RotationY(yaw));
}

// Expects a unit quaternion, as nothing here divides by its length. With z = w = 0.7071 the first
// row is about (0, 1, 0), a quarter turn taking x to y. RotationRows repeats these expressions, so
// change both together.
Matrix4 RotationMatrix(const Quaternion& q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    return FromRows(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w),
                    2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                    2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y));
}

// Each branch takes its square root for a component that cannot be near zero in a rotation, since
// the others are divided by it. A half turn about z has diagonal (-1, -1, 1) and trace -1, so the
// last branch gives z = 1 and w = 0.
Quaternion QuaternionFromMatrix(const Matrix4& m) {
    float m11 = m.at(0, 0), m22 = m.at(1, 1), m33 = m.at(2, 2);
    float trace = m11 + m22 + m33;
    Quaternion q;
    if (trace > 0) {
        q.w = 0.5f * std::sqrt(trace + 1);
        float k = 0.25f / q.w;
        q.x = (m.at(1, 2) - m.at(2, 1)) * k;
        q.y = (m.at(2, 0) - m.at(0, 2)) * k;
        q.z = (m.at(0, 1) - m.at(1, 0)) * k;
    } else if (m11 >= m22 && m11 >= m33) {
        q.x = 0.5f * std::sqrt(1 + m11 - m22 - m33);
        float k = 0.25f / q.x;
        q.y = (m.at(0, 1) + m.at(1, 0)) * k;
        q.z = (m.at(0, 2) + m.at(2, 0)) * k;
        q.w = (m.at(1, 2) - m.at(2, 1)) * k;
    } else if (m22 >= m33) {
        q.y = 0.5f * std::sqrt(1 - m11 + m22 - m33);
        float k = 0.25f / q.y;
        q.x = (m.at(0, 1) + m.at(1, 0)) * k;
        q.z = (m.at(1, 2) + m.at(2, 1)) * k;
        q.w = (m.at(2, 0) - m.at(0, 2)) * k;
    } else {
        q.z = 0.5f * std::sqrt(1 - m11 - m22 + m33);
        float k = 0.25f / q.z;
        q.x = (m.at(0, 2) + m.at(2, 0)) * k;
        q.y = (m.at(1, 2) + m.at(2, 1)) * k;
        q.w = (m.at(0, 1) - m.at(1, 0)) * k;
    }
    return q;
}

Quaternion Slerp(const Quaternion& q1, const Quaternion& q2, float f) {
    return SlerpAt(SlerpArcOf(q1, q2), q1, q2, f);
}

SlerpArc SlerpArcOf(const Quaternion& q1, const Quaternion& q2) {
    SlerpArc arc;
    float d = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    arc.fSign = d < 0 ? -1.0f : 1.0f;
    // The absolute cosine. Rounding may lift it above 1, but such a pair counts as short, so the
    // square root below never sees a negative number.
    float a = arc.fSign * d;
    // Nearly the same rotation: the arc is too short for its sine.
    arc.bShort = 1 - a <= 1.1920929e-7f;
    if (!arc.bShort) {
        arc.fSine = std::sqrt(1 - a * a);
        arc.fAngle = ArcTangent2(arc.fSine, a);
    }
    return arc;
}

Quaternion SlerpAt(const SlerpArc& arc, const Quaternion& q1, const Quaternion& q2, float f) {
    float k1, k2;
    if (arc.bShort) {
        k1 = 1 - f;
        k2 = f;
    } else {
        k1 = Sine((1 - f) * arc.fAngle) / arc.fSine;
        k2 = Sine(f * arc.fAngle) / arc.fSine;
    }
    // q and -q are the same rotation, so a negative weight takes the shorter arc. For a dot
    // product of -0.5 the angle is 60 degrees, and at f = 0.5 the weights are 0.577 and -0.577.
    k2 *= arc.fSign;
    return {k1 * q1.x + k2 * q2.x, k1 * q1.y + k2 * q2.y, k1 * q1.z + k2 * q2.z,
            k1 * q1.w + k2 * q2.w};
}

Vec3 TransformCoord(const Vec3& v, const Matrix4& m) {
    float out[4];
    for (int j = 0; j < 4; ++j) {
        out[j] = v.x * m.at(0, j) + v.y * m.at(1, j) + v.z * m.at(2, j) + m.at(3, j);
    }
    if (out[3] != 1) {
        // Stops before out[3], which has to stay intact as the divisor.
        for (int j = 0; j < 3; ++j) out[j] /= out[3];
    }
    return {out[0], out[1], out[2]};
}

}  // namespace mova
