// The process-wide noise permutation behind wiggle expressions.
#pragma once

#include <cstdint>

namespace mova {

// Entries 0..255 are a fixed permutation of 0..255; 256..511 repeat them so
// that entry i + 1 needs no wrap. The content never varies between builds.
struct NoiseTable {
    uint8_t entries[512] = {};
};

NoiseTable* BuildNoiseTable();

}  // namespace mova
