/*
 * Reads and writes PNG files as RGBA bytes through libpng's simplified API, in which one zeroed
 * png_image carries version, size and format between calls. Setting the format before the pixels
 * are read makes libpng convert to four channels.
 */
#include "png_io.h"

#include <png.h>

#include <cstring>

namespace mova::test {

std::vector<uint8_t> ReadPng(const std::string& path, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    // Set only once the pixels are in; a failed read leaves the caller's values alone.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace mova::test
