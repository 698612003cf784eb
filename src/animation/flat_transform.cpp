#include "animation/flat_transform.h"

#include <bit>
#include <cstdint>

#include "animation/matrix_math.h"
#include "animation/trig.h"

namespace mova {
namespace {

// Why these few sums and products give the bits of the whole chain.
//
// The rotation about z alone is the quaternion (0, 0, s, c) in value, s and c
// the sine and cosine of half the angle: the half angles about x and y have
// the sine +0 and the cosine 1, and the upright orientation is the identity
// quaternion, so the products with them leave s and c as they are and make
// the x and y parts zeros. Every element of the chain after it is then
// either a sum of products with those zeros, itself a zero, or the same sums
// and products of s, c, the scale and the anchor point as below, with zeros
// added or multiplied in between.
//
// For finite values such a zero changes at most the sign of a result that is
// zero itself: x + 0 is x for any x that is not a zero, and a zero times a
// finite value is a zero. The product with the identity parent then makes
// every zero of the world matrix +0 (each is a sum that has a product with
// one of the identity's +0s), and the exchange of y and z moves the world
// matrix's elements as they are. So but for the signs of zeros, which both
// ways end +0, each element is rounded here as there, in the same order.
//
// An infinity or a NaN among the values reaches an element below through
// sums and products alone, and so shows there; the chain then has NaNs from
// its zeros' products, which only the chain itself places.

bool Finite(float value) { return (std::bit_cast<uint32_t>(value) & 0x7F800000u) != 0x7F800000u; }

// The value, a zero as +0: adding +0 changes nothing else.
float UnsignedZero(float value) { return value + 0.0f; }

}  // namespace

bool FlatLayerMatrices(const Vec3& position, const Vec3& scale, const Vec3& anchor, float angleZ,
                       Matrix4& world, Matrix4& draw) {
    float s, c;
    SineCosine(angleZ * kDegreesToRadians / 2, s, c);
    // The rotation matrix's cosine and sine of the whole angle, formed from
    // the half angle's as the quaternion's matrix forms them.
    const float cosine = 1 - 2 * (s * s);
    const float sine = 2 * (s * c);

    const float m00 = scale.x * cosine, m01 = scale.x * sine;
    const float m10 = scale.y * -sine, m11 = scale.y * cosine;
    const float m22 = scale.z;
    // The anchor point is the centre of both the scaling and the rotation.
    const float ox = (-anchor.x * scale.x + anchor.x) - anchor.x;
    const float oy = (-anchor.y * scale.y + anchor.y) - anchor.y;
    const float oz = (-anchor.z * scale.z + anchor.z) - anchor.z;
    const float m30 = ((ox * cosine + oy * -sine) + anchor.x) + (position.x - anchor.x);
    const float m31 = ((ox * sine + oy * cosine) + anchor.y) + (position.y - anchor.y);
    const float m32 = (oz + anchor.z) + (position.z - anchor.z);

    if (!(Finite(m00) && Finite(m01) && Finite(m10) && Finite(m11) && Finite(m22) && Finite(m30) &&
          Finite(m31) && Finite(m32))) {
        return false;
    }
    const float w00 = UnsignedZero(m00), w01 = UnsignedZero(m01), w10 = UnsignedZero(m10),
                w11 = UnsignedZero(m11), w22 = UnsignedZero(m22), w30 = UnsignedZero(m30),
                w31 = UnsignedZero(m31), w32 = UnsignedZero(m32);
    world = Matrix4{{w00, w01, 0, 0, w10, w11, 0, 0, 0, 0, w22, 0, w30, w31, w32, 1}};
    draw = Matrix4{{w00, 0, w01, 0, 0, w22, 0, 0, w10, 0, w11, 0, w30, w32, w31, 1}};
    return true;
}

}  // namespace mova
