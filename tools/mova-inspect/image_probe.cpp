/*
 * Reads a PNG's size and decides whether it is fully opaque, doing as little work as it can. The
 * chunk walk settles images whose colour type has no alpha and that carry no transparency chunk;
 * the rest need their pixels examined, and count as not opaque where the build cannot read them.
 */
#include "image_probe.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#ifdef MOVA_INSPECT_READS_PIXELS
#include "png_file.h"
#endif

namespace mova::inspect {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kGrey = 0, kRgb = 2, kPalette = 3;

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The header, and whether a transparency chunk comes before the image data.
bool ReadHeader(std::FILE* file, ImageProbe& probe, int& colourType, bool& hasTransparency) {
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. Width therefore starts at 16, height at 20, and the colour type is at 25.
    unsigned char head[33];
    if (std::fread(head, 1, sizeof(head), file) != sizeof(head) || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    probe.nWidth = static_cast<int>(BigEndian(head + 16));
    probe.nHeight = static_cast<int>(BigEndian(head + 20));
    colourType = head[25];
    hasTransparency = false;
    unsigned char chunk[8];
    while (std::fread(chunk, 1, sizeof(chunk), file) == sizeof(chunk)) {
        if (std::memcmp(chunk + 4, "tRNS", 4) == 0) hasTransparency = true;
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || std::memcmp(chunk + 4, "IEND", 4) == 0) break;
        // Skips the chunk's data and its 4-byte checksum to land on the next chunk header; a chunk
        // of 100 bytes moves the file on by 104.
        if (std::fseek(file, static_cast<long>(BigEndian(chunk)) + 4, SEEK_CUR) != 0) break;
    }
    return probe.nWidth > 0 && probe.nHeight > 0;
}

#ifdef MOVA_INSPECT_READS_PIXELS
bool EveryPixelOpaque(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    if (!tools::ReadPngFile(path, width, height, pixels, error)) return false;
    // Pixels are four bytes each with alpha last, so the alphas are at 3, 7, 11 and so on.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255) return false;
    }
    return true;
}
#else
bool EveryPixelOpaque(const std::string&) { return false; }
#endif

}  // namespace

ImageProbe ProbeImage(const std::string& path) {
    ImageProbe probe;
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    int colourType = 0;
    bool hasTransparency = false;
    // A fresh probe is returned because ReadHeader may already have stored a size before it
    // failed.
    if (!file || !ReadHeader(file.get(), probe, colourType, hasTransparency)) return ImageProbe{};
    probe.bRead = true;
    const bool noAlpha = colourType == kGrey || colourType == kRgb || colourType == kPalette;
    probe.bOpaque = noAlpha && !hasTransparency ? true : EveryPixelOpaque(path);
    return probe;
}

}  // namespace mova::inspect
