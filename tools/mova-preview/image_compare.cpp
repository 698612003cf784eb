/*
 * Judges a rendered image against an expected one, pixel by pixel. CompareImages gathers the
 * number of pixels beyond the tolerance and the largest difference, Matches turns these into a
 * verdict, and Describe and DifferenceImage show the result as text and as a picture.
 */
#include "image_compare.h"

#include <algorithm>
#include <cstdlib>

namespace mova::preview {
namespace {

// The largest difference of the four channels, alpha included, not their sum: (10, 20, 30, 255)
// against (10, 35, 28, 255) gives 15.
int PixelDelta(const uint8_t* a, const uint8_t* b) {
    int delta = 0;
    for (int c = 0; c < 4; ++c) delta = std::max(delta, std::abs(a[c] - b[c]));
    return delta;
}

bool SameSize(const Image& a, const Image& b) {
    // The buffer lengths are compared too, since the loops index both buffers with one offset.
    return a.nWidth == b.nWidth && a.nHeight == b.nHeight && a.rgba.size() == b.rgba.size();
}

}  // namespace

ImageDifference CompareImages(const Image& expected, const Image& actual) {
    ImageDifference d;
    d.bSameSize = SameSize(expected, actual);
    if (!d.bSameSize) return d;
    for (size_t i = 0; i + 3 < expected.rgba.size(); i += 4) {
        int delta = PixelDelta(&expected.rgba[i], &actual.rgba[i]);
        d.nMaxDelta = std::max(d.nMaxDelta, delta);
        if (delta > kChannelTolerance) ++d.nOver;
    }
    return d;
}

bool Matches(const ImageDifference& d, const Image& expected) {
    size_t pixels = static_cast<size_t>(expected.nWidth) * static_cast<size_t>(expected.nHeight);
    // Whole numbers, without rounding: 100 x 100 pixels may have 2 outliers, and an image below
    // 5000 pixels none.
    return d.bSameSize && d.nOver * 10000 <= pixels * kOutliersPerTenThousand;
}

std::string Describe(const ImageDifference& d) {
    if (!d.bSameSize) return "the sizes differ";
    return std::to_string(d.nOver) + " pixels off by more than " + std::to_string(kChannelTolerance) +
           ", at most " + std::to_string(d.nMaxDelta);
}

// The grey is a third of the frame's brightness over black, dark enough that
// a single red pixel stands out and light enough to show where it is.
Image DifferenceImage(const Image& expected, const Image& actual) {
    Image diff;
    if (!SameSize(expected, actual)) return diff;
    diff.nWidth = actual.nWidth;
    diff.nHeight = actual.nHeight;
    diff.rgba.resize(actual.rgba.size());
    for (size_t i = 0; i + 3 < actual.rgba.size(); i += 4) {
        uint8_t* d = &diff.rgba[i];
        const uint8_t* p = &actual.rgba[i];
        if (PixelDelta(&expected.rgba[i], p) > kChannelTolerance) {
            d[0] = 255, d[1] = 0, d[2] = 0;
        } else {
            // The weights add up to 1000, so luma stays within 255; opaque white becomes 255 / 3 =
            // 85.
            int luma = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
            d[0] = d[1] = d[2] = static_cast<uint8_t>(luma * p[3] / 255 / 3);
        }
        d[3] = 255;
    }
    return diff;
}

}  // namespace mova::preview
