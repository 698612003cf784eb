/*
 * Compares two RGBA images pixel by pixel and decides whether the difference is small enough to
 * accept. CompareImages gathers the numbers, Matches applies the limit to them and Describe words
 * them for a failure message.
 */
#include "image_compare.h"

#include <algorithm>
#include <cstdlib>

namespace mova::test {

ImageDifference CompareImages(const Image& expected, const Image& actual) {
    ImageDifference d;
    d.bSameSize = expected.nWidth == actual.nWidth && expected.nHeight == actual.nHeight &&
                  expected.rgba.size() == actual.rgba.size();
    if (!d.bSameSize) return d;
    for (size_t i = 0; i < expected.rgba.size(); i += 4) {
        int delta = 0;
        for (size_t c = 0; c < 4; ++c) delta = std::max(delta, std::abs(expected.rgba[i + c] - actual.rgba[i + c]));
        d.nMaxDelta = std::max(d.nMaxDelta, delta);
        if (delta > kChannelTolerance) ++d.nOver;
    }
    return d;
}

bool Matches(const ImageDifference& d, const Image& expected) {
    // 200 x 120 is 24000 pixels, so the limit is 48000: 4 outliers give 40000 and pass, 5 give
    // 50000 and fail.
    size_t pixels = static_cast<size_t>(expected.nWidth) * static_cast<size_t>(expected.nHeight);
    return d.bSameSize && d.nOver * 10000 <= pixels * kOutliersPerTenThousand;
}

std::string Describe(const ImageDifference& d) {
    if (!d.bSameSize) return "the sizes differ";
    return std::to_string(d.nOver) + " pixels off by more than " + std::to_string(kChannelTolerance) +
           ", at most " + std::to_string(d.nMaxDelta);
}

}  // namespace mova::test
