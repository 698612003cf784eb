// Matrix and quaternion operations of the animation code.
//
// Conventions: sixteen floats row by row, points are row vectors multiplied
// from the left, so the translation is the fourth row and in a · b the
// transform a acts first. Rotation matrices are left-handed: RotationZ(90°)
// turns the x axis into the y axis. Everything is single precision.
#pragma once

#include "model/types.h"

namespace mova {

// The degrees-to-radians factor of every animated angle: pi/180 rounded to
// single precision.
inline constexpr float kDegreesToRadians = 0.017453292f;

// a · b.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);

Matrix4 Translation(const Vec3& v);
Matrix4 Scaling(const Vec3& s);
Matrix4 RotationX(float radians);
Matrix4 RotationY(float radians);
Matrix4 RotationZ(float radians);

// RotationZ(roll) · RotationX(pitch) · RotationY(yaw): roll first, yaw last.
Matrix4 YawPitchRollMatrix(float yaw, float pitch, float roll);

// The quaternion of the same rotation, from the half angles.
Quaternion YawPitchRollQuaternion(float yaw, float pitch, float roll);

// The rotation of a unit quaternion as a matrix, and back.
Matrix4 RotationMatrix(const Quaternion& q);
Quaternion QuaternionFromMatrix(const Matrix4& m);

// The rotation `first` followed by `then`: RotationMatrix of the result is
// RotationMatrix(first) · RotationMatrix(then).
Quaternion QuaternionProduct(const Quaternion& first, const Quaternion& then);

// Spherical interpolation from q1 (f = 0) to q2 (f = 1) along the shorter
// arc, not normalised.
Quaternion Slerp(const Quaternion& q1, const Quaternion& q2, float f);

// T(-scalingCentre) · Scaling(scaling) · T(scalingCentre) · T(-rotationCentre)
// · RotationMatrix(rotation) · T(rotationCentre) · T(translation).
Matrix4 AffineTransformation(const Vec3& scalingCentre, const Vec3& scaling,
                             const Vec3& rotationCentre, const Quaternion& rotation,
                             const Vec3& translation);

// (v, 1) · m, divided by the resulting w unless it is 1.
Vec3 TransformCoord(const Vec3& v, const Matrix4& m);

}  // namespace mova
