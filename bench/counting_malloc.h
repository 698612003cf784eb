// What the process has taken from the heap, for the memory benchmark (the
// executable that links counting_malloc.cpp replaces the C allocator).
#pragma once

#include <cstddef>
#include <cstdint>

namespace mova::bench {

struct HeapCounters {
    int64_t nBytes = 0;       // held now
    int64_t nPeakBytes = 0;   // the most held at once since the last reset
    int64_t nAllocations = 0;
};

HeapCounters& Heap();

// Starts a new peak from what is held now.
inline void ResetPeak() { Heap().nPeakBytes = Heap().nBytes; }

}  // namespace mova::bench
