// The C library's allocation functions, replaced for the memory benchmark so
// that every allocation of the process is seen: the library's, the C++
// runtime's (operator new takes its memory here) and libxml2's. Each call is
// handed on to the C library's own functions; sizes are what the allocator
// actually reserved (malloc_usable_size).
#include "counting_malloc.h"

#include <malloc.h>

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

mova::bench::HeapCounters gCounters;

void Taken(void* p) {
    if (!p) return;
    ++gCounters.nAllocations;
    gCounters.nBytes += malloc_usable_size(p);
    if (gCounters.nBytes > gCounters.nPeakBytes) gCounters.nPeakBytes = gCounters.nBytes;
}

void Given(void* p) {
    if (p) gCounters.nBytes -= malloc_usable_size(p);
}

}  // namespace

namespace mova::bench {

HeapCounters& Heap() { return gCounters; }

}  // namespace mova::bench

extern "C" {

void* malloc(size_t size) {
    void* p = __libc_malloc(size);
    Taken(p);
    return p;
}

void* calloc(size_t count, size_t size) {
    void* p = __libc_calloc(count, size);
    Taken(p);
    return p;
}

void* realloc(void* old, size_t size) {
    Given(old);
    void* p = __libc_realloc(old, size);
    if (p) {
        Taken(p);
    } else if (old && size) {
        Taken(old);   // refused: the old block stays
    }
    return p;
}

void free(void* p) {
    Given(p);
    __libc_free(p);
}

void* memalign(size_t alignment, size_t size) {
    void* p = __libc_memalign(alignment, size);
    Taken(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return 12;   // ENOMEM
    *out = p;
    return 0;
}

}  // extern "C"
