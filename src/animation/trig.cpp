#include "animation/trig.h"

namespace mova::trig {
namespace {

// The bits of 2/pi after the binary point, enough for the largest float.
constexpr uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                       0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
                                       0xB7246E3A, 0x424DD2E0};

// 32 bits of 2/pi starting at bit `first` (bit 1 is the first after the point).
uint32_t TwoOverPiWord(int first) {
    int word = (first - 1) / 32, shift = (first - 1) % 32;
    uint32_t high = kTwoOverPiBits[word];
    if (shift == 0) return high;
    // The bits shifted out are dropped before the shift, not by it.
    return ((high & (0xFFFFFFFFu >> shift)) << shift) | (kTwoOverPiBits[word + 1] >> (32 - shift));
}

}  // namespace

// x is m * 2^e with m a 24-bit integer, and x * 2/pi modulo 4 needs only the
// bits of 2/pi from e - 1 on.
Reduced ReduceLarge(uint32_t bits) {
    const uint32_t m = (bits & 0x007FFFFFu) | 0x00800000u;
    const int e = static_cast<int>((bits >> 23) & 0xFF) - 150;
    const int first = e - 1;   // the bit of 2/pi worth 2^1 once times 2^e
    const uint64_t w0 = TwoOverPiWord(first), w1 = TwoOverPiWord(first + 32),
                   w2 = TwoOverPiWord(first + 64);
    // m times the 96-bit window, modulo 2^96: two bits of quarter turns and
    // 94 bits of fraction.
    const uint64_t p2 = m * w2;
    const uint64_t p1 = m * w1 + (p2 >> 32);
    const uint32_t p0 = static_cast<uint32_t>(m * w0 + (p1 >> 32));
    const uint32_t low1 = static_cast<uint32_t>(p1), low2 = static_cast<uint32_t>(p2);
    // The fraction's first 64 bits, read as signed: a fraction of a half or
    // more is the next quarter turn less its rest.
    const int64_t fraction = static_cast<int64_t>((static_cast<uint64_t>(p0 & 0x3FFFFFFFu) << 34) |
                                                  (static_cast<uint64_t>(low1) << 2) | (low2 >> 30));
    uint32_t n = (p0 >> 30) + (fraction < 0 ? 1u : 0u);
    double turns = static_cast<double>(fraction) * 0x1p-64 +
                   static_cast<double>(low2 & 0x3FFFFFFFu) * 0x1p-94;
    return {turns * kPiOver2, n};
}

}  // namespace mova::trig
