#include "animation/flat_transform.h"

#include "animation/matrix_math.h"
#include "animation/trig.h"
#include "platform/compiler.h"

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

// The lanes of a quad whose elements may be infinities or NaNs: the first
// two of the rows of the rotation and scaling, the third of the scale (the
// third row's element), the first three of the translation row.
constexpr int kFirstTwoLanes = 3, kThirdLane = 4, kFirstThreeLanes = 7;

}  // namespace

// Out of line: see MOVA_OUT_OF_LINE.
MOVA_OUT_OF_LINE bool FlatLayerMatrices(const Vec3& position, const Vec3& scale, const Vec3& anchor,
                                        float angleZ, Matrix4& world, Matrix4& draw) {
    float s, c;
    SineCosine(angleZ * kDegreesToRadians / 2, s, c);
    // The rotation matrix's cosine and sine of the whole angle, formed from
    // the half angle's as the quaternion's matrix forms them.
    const float cosine = 1 - 2 * (s * s);
    const float sine = 2 * (s * c);

    // Lane by lane, the elements as the scalar forms give them:
    // m00 = scale.x * cosine, m01 = scale.x * sine; m10 = scale.y * -sine,
    // m11 = scale.y * cosine; m22 = scale.z; with o = (-a * scale + a) - a
    // for the anchor point a, m30 = ((ox * cosine + oy * -sine) + a.x) + (p.x - a.x),
    // m31 = ((ox * sine + oy * cosine) + a.y) + (p.y - a.y) and
    // m32 = (oz + a.z) + (p.z - a.z).
    const FloatQuad scaling = QuadOf(scale), centre = QuadOf(anchor);
    const FloatQuad turnX = QuadOf(cosine, sine, 0, 0), turnY = QuadOf(-sine, cosine, 0, 0);
    const FloatQuad row0 = Broadcast<0>(scaling) * turnX;
    const FloatQuad row1 = Broadcast<1>(scaling) * turnY;
    // The anchor point is the centre of both the scaling and the rotation.
    const FloatQuad offset = (Negated(centre) * scaling + centre) - centre;
    const FloatQuad turned = Broadcast<0>(offset) * turnX + Broadcast<1>(offset) * turnY;
    const FloatQuad row3 = (Shuffle<0, 1, 2, 3>(turned, offset) + centre) + (QuadOf(position) - centre);

    if (((NonFiniteLanes(row0) | NonFiniteLanes(row1)) & kFirstTwoLanes) |
        (NonFiniteLanes(scaling) & kThirdLane) | (NonFiniteLanes(row3) & kFirstThreeLanes)) {
        return false;
    }
    // Every element's zero made +0 by adding +0, which changes nothing else;
    // the known zeros are +0 and the corner 1.
    const FloatQuad zero = Splat(0.0f);
    MatrixRows w;
    w.row[0] = Shuffle<0, 1, 0, 0>(row0 + zero, zero);
    w.row[1] = Shuffle<0, 1, 0, 0>(row1 + zero, zero);
    w.row[2] = Shuffle<0, 0, 2, 3>(zero, scaling + zero);   // its fourth lane +0
    w.row[3] = WithFourthOne(row3 + zero);
    Store(w, world);
    // The exchange of y and z moves the elements as they are.
    const MatrixRows d = {{Permuted<0, 2, 1, 3>(w.row[0]), Permuted<0, 2, 1, 3>(w.row[2]),
                           Permuted<0, 2, 1, 3>(w.row[1]), Permuted<0, 2, 1, 3>(w.row[3])}};
    Store(d, draw);
    return true;
}

}  // namespace mova
