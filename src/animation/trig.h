// Single-precision sine, cosine and arc tangent of the animation code.
//
// The library computes these itself instead of calling the C runtime's, so
// that every platform gives the same bits: the runtimes' float functions
// differ in their last bit from one another, and some are slow. Each result
// is within one unit in the last place of the correctly rounded value, for
// every float argument: the work is done in double precision (SSE2 on every
// target, no fused multiply-add) and rounded once at the end.
#pragma once

namespace mova {

float Sine(float x);
float Cosine(float x);
// Sine(x) and Cosine(x) with one argument reduction.
void SineCosine(float x, float& sine, float& cosine);
// The angle of (x, y) in [-pi, pi], with the signed zeros and infinities of
// the C function atan2.
float ArcTangent2(float y, float x);

}  // namespace mova
