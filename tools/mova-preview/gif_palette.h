// One frame of RGBA pixels reduced to at most 256 colours for GIF.
//
// A frame of at most 256 distinct colours (flat graphics) keeps them
// exactly; a richer one gets a median-cut palette and each pixel its nearest
// entry, without dithering, so flat areas stay flat. Palettes are sorted, so
// frames with the same colours get the same palette.
#pragma once

#include <cstdint>
#include <vector>

namespace mova {

struct PalettedImage {
    uint32_t palette[256] = {};     // 0xAARRGGBB in native byte order, A = 255
    int nColours = 0;               // entries in use; the rest are opaque black
    std::vector<uint8_t> indices;   // width x height, rows top to bottom, no padding
};

// Alpha is ignored. `stride` is the distance between rows in bytes.
void QuantizeFrame(const uint8_t* rgba, int width, int height, int stride, PalettedImage& out);

}  // namespace mova
