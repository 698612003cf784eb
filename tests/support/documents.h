// Writing composition documents and side data files for a test to load.
#pragma once

#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace mova::test {

// Writes `bytes` to `path` (relative to the working directory) as they are.
inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of a side data file: little-endian int32 and float values.
class DataBytes {
public:
    DataBytes& Int(int32_t value) { return Word(static_cast<uint32_t>(value)); }
    DataBytes& Float(float value) { return Word(std::bit_cast<uint32_t>(value)); }
    DataBytes& Floats(std::initializer_list<float> values) {
        for (float v : values) Float(v);
        return *this;
    }
    // Where the next value will go: the offset a "data" attribute names.
    int32_t Offset() const { return static_cast<int32_t>(bytes_.size()); }
    const std::string& bytes() const { return bytes_; }

private:
    DataBytes& Word(uint32_t w) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
        return *this;
    }
    std::string bytes_;
};

}  // namespace mova::test
