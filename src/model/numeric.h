// Float-to-integer conversions with defined results for every input, and
// the classification of floats.
//
// Every conversion of a float or double to an integer in the library goes
// through these, so that NaN and out-of-range values give what the 32-bit x86
// truncating conversions give instead of undefined behaviour.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mova {

// std::isnan and std::isfinite, as tests of the bits: some C runtimes answer
// them with a call (MinGW's classifies the value first), which the frame
// should not pay.
inline bool IsNaN(float value) {
    return (std::bit_cast<uint32_t>(value) & 0x7FFFFFFFu) > 0x7F800000u;
}
inline bool IsFinite(float value) {
    return (std::bit_cast<uint32_t>(value) & 0x7F800000u) != 0x7F800000u;
}

// Truncation toward zero to a signed 32-bit integer; NaN and values outside
// the range give INT32_MIN (the x86 "integer indefinite"). SSE2's truncating
// conversions give exactly that by themselves, in one instruction and with no
// branch; elsewhere the range is tested first. A float is truncated as it is:
// widening it first changes nothing but costs an instruction.
inline int32_t TruncToInt32(double value) {
#if defined(__SSE2__)
    return _mm_cvttsd_si32(_mm_set_sd(value));
#else
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
#endif
}
inline int32_t TruncToInt32(float value) {
#if defined(__SSE2__)
    return _mm_cvttss_si32(_mm_set_ss(value));
#else
    return TruncToInt32(static_cast<double>(value));
#endif
}

// Truncation toward zero taken modulo 2^32, as a 64-bit conversion followed
// by keeping the low word does it; NaN and values beyond 64 bits give 0.
inline uint32_t TruncToUint32Wrapped(double value) {
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

}  // namespace mova
