// The tests' PNG files through the previewer's own reader and writer, where
// there is no libpng (the Windows build reads and writes them through WIC).
#include "png_io.h"

#include "png_file.h"

namespace mova::test {

std::vector<uint8_t> ReadPng(const std::string& path, int& width, int& height) {
    std::vector<uint8_t> rgba;
    std::string error;
    if (!preview::ReadPngFile(path, width, height, rgba, error)) return {};
    return rgba;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    std::string error;
    return preview::WritePngFile(path, width, height, rgba.data(), true, error);
}

}  // namespace mova::test
