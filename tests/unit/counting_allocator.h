// Counts the calls of the global allocation functions, which the executable
// that links counting_allocator.cpp replaces.
#pragma once

#include <cstddef>

namespace mova::test {

void StartCountingAllocations();
// Stops counting; answers the allocations since the start.
size_t StopCountingAllocations();

}  // namespace mova::test
