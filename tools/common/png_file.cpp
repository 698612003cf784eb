/*
 * Converts between pixel buffers and PNG files with libpng's simplified API, in which one
 * png_image carries the size, the format and the error text. Both functions answer false with a
 * message that names the path.
 */
#include "png_file.h"

#include <png.h>

#include <cstring>

namespace mova::tools {

// Opaque frames are written without an alpha channel: smaller files that
// every viewer shows the same.
bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba, bool withAlpha,
                  std::string& error) {
    png_image image;
    // libpng requires the structure to be zeroed, with the version set, before its first use.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!withAlpha) {
        image.format = PNG_FORMAT_RGB;
        std::string rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, '\0');
        // Drops every fourth byte: pixel 1 moves from bytes 4 to 6 of the source to bytes 3 to 5
        // of the copy.
        for (size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
            std::memcpy(&rgb[j], rgba + i, 3);
        }
        // A row stride of 0 tells libpng that the rows are packed without gaps.
        if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) return true;
    } else if (png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr)) {
        return true;
    }
    error = "cannot write '" + path + "': " + image.message;
    return false;
}

bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str())) {
        // Set after the header is read and before the size is computed: PNG_IMAGE_SIZE depends on
        // the format, and a 2x3 image needs 24 bytes as RGBA.
        image.format = PNG_FORMAT_RGBA;
        rgba.assign(PNG_IMAGE_SIZE(image), 0);
        if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
            width = static_cast<int>(image.width);
            height = static_cast<int>(image.height);
            return true;
        }
    }
    error = "cannot read '" + path + "': " + image.message;
    // Releases what a read that stopped halfway still holds.
    png_image_free(&image);
    rgba.clear();
    return false;
}

}  // namespace mova::tools
