// Straight-alpha RGBA pixels (rows top first) to a PNG file.
#pragma once

#include <cstdint>
#include <string>

namespace mova::preview {

bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba, bool withAlpha,
                  std::string& error);

}  // namespace mova::preview
