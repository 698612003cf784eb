// Two doubles operated on together, lane by lane: where the compiler has
// vector types, one SSE2 (or other two-lane) instruction for both, otherwise
// two scalar operations. Each lane's result is that of the same scalar
// operation, rounded the same way, so the pair never changes a result; it
// only halves the instructions of two independent computations of one shape.
#pragma once

namespace mova {

#if defined(__GNUC__) || defined(__clang__)

typedef double DoublePair __attribute__((vector_size(16)));

inline DoublePair MakePair(double a, double b) { return DoublePair{a, b}; }
inline double First(DoublePair p) { return p[0]; }
inline double Second(DoublePair p) { return p[1]; }

#else

struct DoublePair {
    double a, b;
};

inline DoublePair MakePair(double a, double b) { return {a, b}; }
inline double First(DoublePair p) { return p.a; }
inline double Second(DoublePair p) { return p.b; }
inline DoublePair operator+(DoublePair p, DoublePair q) { return {p.a + q.a, p.b + q.b}; }
inline DoublePair operator*(double s, DoublePair p) { return {s * p.a, s * p.b}; }

#endif

}  // namespace mova
