// The part of a block of pixels that lands inside a bitmap, for
// VyrBitmap::CopyPixels: the library may hand a frame larger than the
// bitmap, or place it partly outside.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mova::refhost {

struct PixelBlock {
    int x = 0, y = 0;                 // where it lands in the bitmap
    int width = 0, height = 0;
    const uint8_t* first = nullptr;   // its first pixel in the source
    int rowPixels = 0;                // the source's pixels per row
};

// A width x height RGBA block (rows `width` pixels apart) at (x, y), clipped
// to a bitmapWidth x bitmapHeight bitmap. False when nothing of it lands.
inline bool ClipBlock(int x, int y, int width, int height, const void* pixels, int bitmapWidth, int bitmapHeight,
                      PixelBlock& out) {
    if (!pixels || width < 1 || height < 1) return false;
    int left = x < 0 ? -x : 0;
    int top = y < 0 ? -y : 0;
    long right = static_cast<long>(x) + width;
    long bottom = static_cast<long>(y) + height;
    out.width = static_cast<int>((right < bitmapWidth ? right : bitmapWidth) - (x + left));
    out.height = static_cast<int>((bottom < bitmapHeight ? bottom : bitmapHeight) - (y + top));
    if (out.width < 1 || out.height < 1) return false;
    out.x = x + left;
    out.y = y + top;
    out.rowPixels = width;
    out.first = static_cast<const uint8_t*>(pixels) +
                (static_cast<size_t>(top) * static_cast<size_t>(width) + static_cast<size_t>(left)) * 4;
    return true;
}

}  // namespace mova::refhost
