// Image files to straight-alpha RGBA pixels, rows top first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mova::glhost {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Reads a PNG (or, where the host is built with libjpeg, a JPEG) file, told
// apart by its first bytes. On failure `error` says why.
bool ReadImageFile(const std::string& path, Image& out, std::string& error);

}  // namespace mova::glhost
