// Straight-alpha RGBA pixels (rows top first) to and from PNG files, for the
// tools and their tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mova::tools {

// With `withAlpha` false the alpha channel is left out of the file.
bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba, bool withAlpha,
                  std::string& error);

// Any PNG as RGBA (opaque where it has no alpha channel); false with `error`
// set when it cannot be read.
bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error);

}  // namespace mova::tools
