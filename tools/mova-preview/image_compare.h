// Rendered frames against kept ones, with room for what differs between
// Mesa versions (a level or two of filtering, an edge pixel here and there)
// and none for what a change of the drawing makes. The golden images of the
// examples and the golden frames of --check are judged alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mova::preview {

// Straight-alpha RGBA, rows top first.
struct Image {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> rgba;
};

struct ImageDifference {
    bool bSameSize = false;
    size_t nOver = 0;   // pixels with a channel further off than the tolerance
    int nMaxDelta = 0;  // largest channel difference anywhere
};

// A channel may be this far off...
constexpr int kChannelTolerance = 12;
// ...and this many pixels in ten thousand further still.
constexpr size_t kOutliersPerTenThousand = 2;

ImageDifference CompareImages(const Image& expected, const Image& actual);
bool Matches(const ImageDifference& d, const Image& expected);
std::string Describe(const ImageDifference& d);

// `actual` dimmed to grey, with the pixels beyond the tolerance in red; an
// empty image when the sizes differ.
Image DifferenceImage(const Image& expected, const Image& actual);

}  // namespace mova::preview
