// PNG files for the previewer's tests, through the tools' own PNG files:
// RGBA pixels, rows top first; empty pixels or false when the file cannot be
// read or written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_file.h"

namespace mova::test {

inline std::vector<uint8_t> ReadPng(const std::string& path, int& width, int& height) {
    std::vector<uint8_t> rgba;
    std::string error;
    tools::ReadPngFile(path, width, height, rgba, error);
    return rgba;
}

inline bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    std::string error;
    return tools::WritePngFile(path, width, height, rgba.data(), true, error);
}

}  // namespace mova::test
