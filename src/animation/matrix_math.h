// Matrix and quaternion operations of the animation code.
//
// Conventions: sixteen floats row by row, points are row vectors multiplied
// from the left, so the translation is the fourth row and in a · b the
// transform a acts first. Rotation matrices are left-handed: RotationZ(90°)
// turns the x axis into the y axis. Everything is single precision.
#pragma once

#include <bit>
#include <cstdint>

#include "model/types.h"
#include "platform/compiler.h"

namespace mova {

// The degrees-to-radians factor of every animated angle: pi/180 rounded to
// single precision.
inline constexpr float kDegreesToRadians = 0.017453292f;

// One row of a · b: a's row times b, each element the sum of its four
// products taken left to right. Written as four whole-row steps so that the
// compiler may compute the four elements at once; that changes no result.
inline void ProductRow(const float* aRow, const Matrix4& b, float* out) {
    float row[4];
    for (int j = 0; j < 4; ++j) row[j] = aRow[0] * b.m[j];
    for (int j = 0; j < 4; ++j) row[j] += aRow[1] * b.m[4 + j];
    for (int j = 0; j < 4; ++j) row[j] += aRow[2] * b.m[8 + j];
    for (int j = 0; j < 4; ++j) row[j] += aRow[3] * b.m[12 + j];
    for (int j = 0; j < 4; ++j) out[j] = row[j];
}

// a · b.
inline Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    ProductRow(a.m, b, r.m);
    ProductRow(a.m + 4, b, r.m + 4);
    ProductRow(a.m + 8, b, r.m + 8);
    ProductRow(a.m + 12, b, r.m + 12);
    return r;
}

// Products with a permutation matrix P (ones at P[i][axis[i]], zeros
// elsewhere; axis a permutation of 0..3) for a finite matrix m, to the bit:
// each element is the one element the product picks plus products with
// zeros, which carry the signs of the elements they multiply and can change
// only a zero result (a sum of zeros is -0 when every term is). So the
// result is the picked element, or where that is zero, the zero of the
// row's (m · P) or column's (P · m) signs. With an infinity or a NaN in m
// the zero products are NaNs: use Multiply.
Matrix4 PermutationTimes(const int axis[4], const Matrix4& m);   // P · m
Matrix4 TimesPermutation(const Matrix4& m, const int axis[4]);   // m · P, P[axis[j]][j] = 1

inline bool IsFinite(const Matrix4& m) {
    uint32_t nonFinite = 0;
    for (float element : m.m) nonFinite |= (std::bit_cast<uint32_t>(element) & 0x7F800000u) == 0x7F800000u;
    return !nonFinite;
}

// Every element the identity's, to the bit (no -0).
inline bool IsIdentity(const Matrix4& m) {
    static constexpr Matrix4 identity;
    uint32_t differs = 0;
    for (int i = 0; i < 16; ++i) differs |= std::bit_cast<uint32_t>(m.m[i]) ^ std::bit_cast<uint32_t>(identity.m[i]);
    return differs == 0;
}

// True when no element of the fourth column has its sign bit set, as in an
// affine transform's (+0, +0, +0, 1).
inline bool FourthColumnUnsigned(const Matrix4& m) {
    return ((std::bit_cast<uint32_t>(m.m[3]) | std::bit_cast<uint32_t>(m.m[7]) |
             std::bit_cast<uint32_t>(m.m[11]) | std::bit_cast<uint32_t>(m.m[15])) & 0x80000000u) == 0;
}

// P · m · P^T (P as for PermutationTimes) for a finite m of which
// FourthColumnUnsigned holds, to the bit, without the two passes: element
// (i, j) is m's (axis[i], axis[j]), a zero as +0. Each row of P · m keeps an
// unsigned fourth-column element, so every zero of the second product is +0.
// With the identity for axis it is m · P = m · I as TimesPermutation forms it.
// A row with its zeros made +0, then its elements moved: the first step on
// four contiguous elements without a branch, so that it runs as one vector
// operation, the second a shuffle of the constant axis.
MOVA_ALWAYS_INLINE void PermutedAffineRow(const float* row, const int axis[4], float* out) {
    uint32_t bits[4];
    for (int k = 0; k < 4; ++k) {
        const uint32_t element = std::bit_cast<uint32_t>(row[k]);
        bits[k] = element & ((element & 0x7FFFFFFFu) != 0 ? 0xFFFFFFFFu : 0u);
    }
    out[0] = std::bit_cast<float>(bits[axis[0]]);
    out[1] = std::bit_cast<float>(bits[axis[1]]);
    out[2] = std::bit_cast<float>(bits[axis[2]]);
    out[3] = std::bit_cast<float>(bits[axis[3]]);
}
MOVA_ALWAYS_INLINE Matrix4 PermutedAffine(const int axis[4], const Matrix4& m) {
    Matrix4 r;
    PermutedAffineRow(m.m + axis[0] * 4, axis, r.m);
    PermutedAffineRow(m.m + axis[1] * 4, axis, r.m + 4);
    PermutedAffineRow(m.m + axis[2] * 4, axis, r.m + 8);
    PermutedAffineRow(m.m + axis[3] * 4, axis, r.m + 12);
    return r;
}

Matrix4 Translation(const Vec3& v);
Matrix4 Scaling(const Vec3& s);
Matrix4 RotationX(float radians);
Matrix4 RotationY(float radians);
Matrix4 RotationZ(float radians);

// RotationZ(roll) · RotationX(pitch) · RotationY(yaw): roll first, yaw last.
Matrix4 YawPitchRollMatrix(float yaw, float pitch, float roll);

// The quaternion of the same rotation, from the half angles.
Quaternion YawPitchRollQuaternion(float yaw, float pitch, float roll);

// YawPitchRollQuaternion from the sines and cosines of the half angles.
// Inline, so that a caller passing constants has the exact folds of them
// made (a product by 1, never one by 0).
inline Quaternion QuaternionFromHalfAngles(float sy, float cy, float sp, float cp, float sr, float cr) {
    Quaternion q;
    q.x = cy * sp * cr + sy * cp * sr;
    q.y = sy * cp * cr - cy * sp * sr;
    q.z = cy * cp * sr - sy * sp * cr;
    q.w = cy * cp * cr + sy * sp * sr;
    return q;
}

// The rotation of a unit quaternion as a matrix, and back.
Matrix4 RotationMatrix(const Quaternion& q);
Quaternion QuaternionFromMatrix(const Matrix4& m);

// The rotation `first` followed by `then`: RotationMatrix of the result is
// RotationMatrix(first) · RotationMatrix(then). Inline for the same reason.
inline Quaternion QuaternionProduct(const Quaternion& first, const Quaternion& then) {
    // The Hamilton product then · first: with row vectors the quaternion
    // applied first stands on the right.
    const Quaternion& a = first;
    const Quaternion& b = then;
    Quaternion r;
    r.x = b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y;
    r.y = b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x;
    r.z = b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w;
    r.w = b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z;
    return r;
}

// Spherical interpolation from q1 (f = 0) to q2 (f = 1) along the shorter
// arc, not normalised.
Quaternion Slerp(const Quaternion& q1, const Quaternion& q2, float f);

// Slerp in two steps, for a pair interpolated at many f: what depends on the
// pair alone, then each f. SlerpAt(SlerpArcOf(q1, q2), q1, q2, f) is
// Slerp(q1, q2, f) to the bit.
struct SlerpArc {
    float fSign = 1.0f;     // -1 when q2 is turned round to take the shorter arc
    bool bShort = true;     // too short for its sine: interpolated linearly
    float fSine = 0.0f;     // sine and angle of the arc
    float fAngle = 0.0f;
};
SlerpArc SlerpArcOf(const Quaternion& q1, const Quaternion& q2);
Quaternion SlerpAt(const SlerpArc& arc, const Quaternion& q1, const Quaternion& q2, float f);

// T(-scalingCentre) · Scaling(scaling) · T(scalingCentre) · T(-rotationCentre)
// · RotationMatrix(rotation) · T(rotationCentre) · T(translation).
// Inline: the layers' matrices are formed here every frame, and the caller's
// values (a rotation about z alone) fold into it.
inline Matrix4 AffineTransformation(const Vec3& scalingCentre, const Vec3& scaling,
                                    const Vec3& rotationCentre, const Quaternion& rotation,
                                    const Vec3& translation) {
    // The chain of the seven factors, multiplied out: the linear part is
    // Scaling · Rotation, and the translations fold into the fourth row.
    // Every element is written once, with the rotation's rows as
    // RotationMatrix forms them.
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                           {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                           {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
    const float s[3] = {scaling.x, scaling.y, scaling.z};
    const float k[3] = {scalingCentre.x, scalingCentre.y, scalingCentre.z};
    const float c[3] = {rotationCentre.x, rotationCentre.y, rotationCentre.z};
    const float d[3] = {translation.x, translation.y, translation.z};
    float offset[3];
    for (int i = 0; i < 3; ++i) offset[i] = (-k[i] * s[i] + k[i]) - c[i];
    Matrix4 m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m.m[i * 4 + j] = s[i] * r[i][j];
        m.m[i * 4 + 3] = 0;
    }
    for (int j = 0; j < 3; ++j) {
        m.m[12 + j] = offset[0] * r[0][j] + offset[1] * r[1][j] + offset[2] * r[2][j] + c[j] + d[j];
    }
    m.m[15] = 1;
    return m;
}


// (v, 1) · m, divided by the resulting w unless it is 1.
Vec3 TransformCoord(const Vec3& v, const Matrix4& m);

}  // namespace mova
