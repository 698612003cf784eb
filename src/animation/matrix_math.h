// Matrix and quaternion operations of the animation code.
//
// Conventions: sixteen floats row by row, points are row vectors multiplied
// from the left, so the translation is the fourth row and in a · b the
// transform a acts first. Rotation matrices are left-handed: RotationZ(90°)
// turns the x axis into the y axis. Everything is single precision.
#pragma once

#include <bit>
#include <cstdint>

#include "animation/trig.h"
#include "model/types.h"
#include "platform/compiler.h"
#include "platform/float_quad.h"

namespace mova {

// The degrees-to-radians factor of every animated angle: pi/180 rounded to
// single precision.
inline constexpr float kDegreesToRadians = 0.017453292f;

// A matrix as its four rows, four lanes each, for the products and moves
// that every layer's matrices go through each frame.
struct MatrixRows {
    FloatQuad row[4];
};

inline MatrixRows RowsOf(const Matrix4& m) {
    return {{LoadQuad(m.m), LoadQuad(m.m + 4), LoadQuad(m.m + 8), LoadQuad(m.m + 12)}};
}

inline void Store(const MatrixRows& rows, Matrix4& m) {
    for (int i = 0; i < 4; ++i) StoreQuad(m.m + i * 4, rows.row[i]);
}

inline Matrix4 MatrixOf(const MatrixRows& rows) {
    Matrix4 m;
    Store(rows, m);
    return m;
}

// One row of a · b: a's row times b, each element the sum of its four
// products taken left to right, a's element the first factor of each.
MOVA_ALWAYS_INLINE FloatQuad ProductRow(FloatQuad aRow, const MatrixRows& b) {
    FloatQuad row = Broadcast<0>(aRow) * b.row[0];
    row = row + Broadcast<1>(aRow) * b.row[1];
    row = row + Broadcast<2>(aRow) * b.row[2];
    row = row + Broadcast<3>(aRow) * b.row[3];
    return row;
}

// a · b.
MOVA_ALWAYS_INLINE MatrixRows Multiply(const MatrixRows& a, const MatrixRows& b) {
    return {{ProductRow(a.row[0], b), ProductRow(a.row[1], b), ProductRow(a.row[2], b), ProductRow(a.row[3], b)}};
}

inline Matrix4 Multiply(const Matrix4& a, const Matrix4& b) { return MatrixOf(Multiply(RowsOf(a), RowsOf(b))); }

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

MOVA_ALWAYS_INLINE bool IsFinite(const MatrixRows& m) {
    return (NonFiniteLanes(m.row[0]) | NonFiniteLanes(m.row[1]) | NonFiniteLanes(m.row[2]) |
            NonFiniteLanes(m.row[3])) == 0;
}
inline bool IsFinite(const Matrix4& m) { return IsFinite(RowsOf(m)); }

// Every element the identity's, to the bit (no -0). The translation first:
// a layer's world matrix that is not the identity is most often moved.
MOVA_ALWAYS_INLINE bool IsIdentity(const MatrixRows& m) {
    return DifferingLanes(m.row[3], QuadOf(0, 0, 0, 1)) == 0 &&
           (DifferingLanes(m.row[0], QuadOf(1, 0, 0, 0)) | DifferingLanes(m.row[1], QuadOf(0, 1, 0, 0)) |
            DifferingLanes(m.row[2], QuadOf(0, 0, 1, 0))) == 0;
}
inline bool IsIdentity(const Matrix4& m) { return IsIdentity(RowsOf(m)); }

// True when no element of the fourth column has its sign bit set, as in an
// affine transform's (+0, +0, +0, 1).
MOVA_ALWAYS_INLINE bool FourthColumnUnsigned(const MatrixRows& m) {
    return ((SignLanes(m.row[0]) | SignLanes(m.row[1]) | SignLanes(m.row[2]) | SignLanes(m.row[3])) & 8) == 0;
}
inline bool FourthColumnUnsigned(const Matrix4& m) { return FourthColumnUnsigned(RowsOf(m)); }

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

// PermutedAffine for the identity's axes (m · I) and for the exchange of y
// and z, on rows: the same bits, the zeros made +0 and the lanes moved.
MOVA_ALWAYS_INLINE MatrixRows UnsignedAffine(const MatrixRows& m) {
    return {{ZerosUnsigned(m.row[0]), ZerosUnsigned(m.row[1]), ZerosUnsigned(m.row[2]), ZerosUnsigned(m.row[3])}};
}
MOVA_ALWAYS_INLINE MatrixRows ExchangedAffine(const MatrixRows& m) {
    return {{Permuted<0, 2, 1, 3>(ZerosUnsigned(m.row[0])), Permuted<0, 2, 1, 3>(ZerosUnsigned(m.row[2])),
             Permuted<0, 2, 1, 3>(ZerosUnsigned(m.row[1])), Permuted<0, 2, 1, 3>(ZerosUnsigned(m.row[3]))}};
}

Matrix4 Translation(const Vec3& v);
Matrix4 Scaling(const Vec3& s);
Matrix4 RotationX(float radians);
Matrix4 RotationY(float radians);
Matrix4 RotationZ(float radians);

// RotationZ(roll) · RotationX(pitch) · RotationY(yaw): roll first, yaw last.
Matrix4 YawPitchRollMatrix(float yaw, float pitch, float roll);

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

// The quaternion of the same rotation, from the half angles. Inline: a
// layer forms one every frame, and its three sines and cosines, each a
// chain of dependent steps, then overlap with the work around them; called,
// the result also came back through memory.
MOVA_ALWAYS_INLINE Quaternion YawPitchRollQuaternion(float yaw, float pitch, float roll) {
    float sy, cy, sp, cp, sr, cr;
    SineCosine(yaw / 2, sy, cy);
    SineCosine(pitch / 2, sp, cp);
    SineCosine(roll / 2, sr, cr);
    return QuaternionFromHalfAngles(sy, cy, sp, cp, sr, cr);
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

// QuaternionProduct on the lanes (x, y, z, w): each component's four
// products summed left to right with its signs, as there.
MOVA_ALWAYS_INLINE FloatQuad QuaternionProduct(FloatQuad first, FloatQuad then) {
    const FloatQuad& a = first;
    const FloatQuad& b = then;
    const FloatQuad t1 = Broadcast<3>(b) * a;                     // w2 x1, w2 y1, w2 z1, w2 w1
    const FloatQuad t2 = Broadcast<0>(b) * Permuted<3, 2, 1, 0>(a);   // + - + -
    const FloatQuad t3 = Broadcast<1>(b) * Permuted<2, 3, 0, 1>(a);   // + + - -
    const FloatQuad t4 = Broadcast<2>(b) * Permuted<1, 0, 3, 2>(a);   // - + + -
    const FloatQuad p1 = Permuted<0, 2, 1, 3>(Shuffle<0, 2, 1, 3>(t1 + t2, t1 - t2));
    const FloatQuad p2 = Shuffle<0, 1, 2, 3>(p1 + t3, p1 - t3);
    return Permuted<2, 0, 1, 3>(Shuffle<1, 2, 0, 3>(p2 + t4, p2 - t4));
}

inline FloatQuad QuadOf(const Quaternion& q) { return QuadOf(q.x, q.y, q.z, q.w); }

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

// The rows of RotationMatrix(x, y, z, w) in their first three lanes, each
// element formed as RotationMatrix forms it: 2 * (u + v) or 2 * (u - v) of
// two products, on the diagonal 1 - 2 * (u + v). The fourth lanes are left
// over from the steps and hold nothing.
MOVA_ALWAYS_INLINE void RotationRows(FloatQuad q, FloatQuad rows[3]) {
    const FloatQuad one = Splat(1.0f), two = Splat(2.0f);
    // (y*y + z*z, x*y + z*w, x*z - y*w)
    const FloatQuad u0 = Permuted<1, 0, 0, 3>(q) * Permuted<1, 1, 2, 3>(q);
    const FloatQuad v0 = Permuted<2, 2, 1, 3>(q) * Permuted<2, 3, 3, 3>(q);
    const FloatQuad t0 = two * Shuffle<0, 1, 2, 3>(u0 + v0, u0 - v0);
    rows[0] = WithFirstOf(t0, one - t0);
    // (x*y - z*w, x*x + z*z, y*z + x*w)
    const FloatQuad u1 = Permuted<0, 0, 1, 3>(q) * Permuted<1, 0, 2, 3>(q);
    const FloatQuad v1 = Permuted<2, 2, 0, 3>(q) * Permuted<3, 2, 3, 3>(q);
    const FloatQuad t1 = two * WithFirstOf(u1 + v1, u1 - v1);
    rows[1] = Shuffle<0, 2, 2, 3>(Shuffle<0, 0, 1, 1>(t1, one - t1), t1);
    // (x*z + y*w, y*z - x*w, x*x + y*y)
    const FloatQuad u2 = Permuted<0, 1, 0, 3>(q) * Permuted<2, 2, 0, 3>(q);
    const FloatQuad v2 = Permuted<1, 0, 1, 3>(q) * Permuted<3, 3, 1, 3>(q);
    const FloatQuad sum2 = u2 + v2;
    const FloatQuad t2 = two * Shuffle<0, 2, 2, 3>(Shuffle<0, 0, 1, 1>(sum2, u2 - v2), sum2);
    rows[2] = Shuffle<0, 1, 2, 3>(t2, one - t2);
}

// T(-scalingCentre) · Scaling(scaling) · T(scalingCentre) · T(-rotationCentre)
// · RotationMatrix(rotation) · T(rotationCentre) · T(translation), the
// vectors in the first three lanes of their quads (the fourth is not read).
// The chain of the seven factors multiplied out: the linear part is
// Scaling · Rotation, and the translations fold into the fourth row, every
// element written once: s[i] * r[i][j] and
// (((o[0] * r[0][j] + o[1] * r[1][j]) + o[2] * r[2][j]) + c[j]) + d[j]
// with o = (-k * s + k) - c.
MOVA_ALWAYS_INLINE MatrixRows AffineRows(FloatQuad scalingCentre, FloatQuad scaling, FloatQuad rotationCentre,
                                         FloatQuad rotation, FloatQuad translation) {
    FloatQuad r[3];
    RotationRows(rotation, r);
    const FloatQuad& k = scalingCentre;
    const FloatQuad offset = (Negated(k) * scaling + k) - rotationCentre;
    MatrixRows m;
    m.row[0] = WithFourthZero(Broadcast<0>(scaling) * r[0]);
    m.row[1] = WithFourthZero(Broadcast<1>(scaling) * r[1]);
    m.row[2] = WithFourthZero(Broadcast<2>(scaling) * r[2]);
    FloatQuad last = Broadcast<0>(offset) * r[0];
    last = last + Broadcast<1>(offset) * r[1];
    last = last + Broadcast<2>(offset) * r[2];
    m.row[3] = WithFourthOne((last + rotationCentre) + translation);
    return m;
}

inline FloatQuad QuadOf(const Vec3& v) { return QuadOf(v.x, v.y, v.z, 0.0f); }

inline Matrix4 AffineTransformation(const Vec3& scalingCentre, const Vec3& scaling,
                                    const Vec3& rotationCentre, const Quaternion& rotation,
                                    const Vec3& translation) {
    return MatrixOf(AffineRows(QuadOf(scalingCentre), QuadOf(scaling), QuadOf(rotationCentre), QuadOf(rotation),
                               QuadOf(translation)));
}

// (v, 1) · m, divided by the resulting w unless it is 1.
Vec3 TransformCoord(const Vec3& v, const Matrix4& m);

}  // namespace mova
