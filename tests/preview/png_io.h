// PNG files for the previewer's tests: RGBA pixels, rows top first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mova::test {

std::vector<uint8_t> ReadPng(const std::string& path, int& width, int& height);
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace mova::test
