#include "animation/noise.h"

#include <cmath>
#include <utility>

#include "model/numeric.h"

namespace mova {

NoiseTable* BuildNoiseTable() {
    auto* table = new NoiseTable;
    uint8_t* p = table->entries;
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    // A multiply-with-carry generator with a fixed start: the shuffle, and
    // with it every wiggle, is the same on every run.
    uint32_t w = 1;
    for (int i = 0; i < 256; ++i) {
        w = 18000u * (w & 0xFFFFu) + (w >> 16);
        std::swap(p[i], p[w & 255u]);
    }
    for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
    return table;
}

float Noise1D(const NoiseTable& table, float x) {
    float fl = std::floor(x);
    // Huge and non-finite x convert to INT32_MIN, whose low byte is 0.
    uint32_t i = static_cast<uint32_t>(TruncToInt32(fl)) & 255u;
    float a = x - fl;
    float g0 = (table.entries[i] & 1) ? a : -a;
    float g1 = (table.entries[i + 1] & 1) ? a - 1 : -(a - 1);
    float s = a * a * (3 - 2 * a);
    return g0 + (g1 - g0) * s;
}

float WiggleOffset(NoiseTable*& table, float frequency, float amplitude, float t) {
    if (!table) table = BuildNoiseTable();
    return 2 * amplitude * Noise1D(*table, frequency * t / 1.5f);
}

}  // namespace mova
