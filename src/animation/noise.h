// The gradient noise behind wiggle expressions, over one process-wide
// permutation table.
#pragma once

#include <cstdint>

namespace mova {

// Entries 0..255 are a fixed permutation of 0..255; 256..511 repeat them so
// that entry i + 1 needs no wrap. The content never varies between builds, so
// a wiggle moves the same way on every run and after every reload.
struct NoiseTable {
    uint8_t entries[512] = {};
};

NoiseTable* BuildNoiseTable();

// One-dimensional gradient noise: 0 at whole numbers, smooth in between.
float Noise1D(const NoiseTable& table, float x);

// The offset a wiggle term adds at time t. Builds the table into `table` when
// it does not exist yet.
float WiggleOffset(NoiseTable*& table, float frequency, float amplitude, float t);

}  // namespace mova
