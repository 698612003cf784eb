// Reading numbers out of element texts, in the few fixed forms the document
// uses.
//
// The rules are those of the C library's formatted input, restricted to
// decimal numbers: leading blanks are skipped before each number, a blank in
// the form matches any run of blanks (none included), every other character
// of the form must match exactly, and scanning stops at the first mismatch.
// Whatever was read up to there is stored; the rest keeps its value. The
// results never depend on the process's locale.
#pragma once

#include <cstdint>

#include "model/types.h"

namespace mova {

// Each answers how many values it stored. `text` may be null (nothing read).
// Given `end`, each also tells where in `text` the scan stopped, so that a
// caller can see what the reader leaves unread.

// "%d": an optionally signed decimal integer; wraps modulo 2^32 on overflow.
int ScanInt(const char* text, int32_t& value, const char** end = nullptr);

// "%d %d"
int ScanIntPair(const char* text, int32_t& first, int32_t& second);

// "%f": an optionally signed decimal number with optional fraction and
// exponent, rounded to the nearest float; beyond the float range it becomes
// an infinity or zero of its sign.
int ScanFloat(const char* text, float& value, const char** end = nullptr);

// "%f,%f,%f" into x, y, z: blanks may follow a comma, none may precede it.
int ScanVec3(const char* text, Vec3& value, const char** end = nullptr);

// "%f %f %f %f"
int ScanFloat4(const char* text, float (&values)[4], const char** end = nullptr);

}  // namespace mova
