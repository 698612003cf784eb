// Replacements of the global allocation functions, in a file of their own so
// that no caller sees them inlined.
#include "counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations made while other files' globals are constructed find valid
// values. Neither is atomic: a count holds only while one thread allocates.
bool gCounting = false;
size_t gAllocations = 0;

void* Allocate(size_t size) noexcept {
    if (gCounting) ++gAllocations;
    // malloc(0) may answer null, which operator new would take for exhausted memory; asking for
    // one byte avoids that.
    return std::malloc(size ? size : 1);
}

}  // namespace

namespace mova::test {

void StartCountingAllocations() {
    gAllocations = 0;
    gCounting = true;
}

size_t StopCountingAllocations() {
    gCounting = false;
    return gAllocations;
}

}  // namespace mova::test

// All the replaced forms of new end in malloc and all the forms of delete below in free, so they
// can be paired freely. Frees are not counted.
void* operator new(size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
