// Rendered frames against golden ones, with room for what differs between
// Mesa versions (a level or two of filtering, an edge pixel here and there)
// and none for what a change of the drawing makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mova::test {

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

}  // namespace mova::test
