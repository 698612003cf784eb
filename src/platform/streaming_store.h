// Stores that write around the cache: for memory written once now and read
// much later, whose lines would otherwise each be fetched before they are
// written. On x86 (SSE2, which the 32-bit build requires too) a 16-byte
// non-temporal store; elsewhere (the WebAssembly build) a plain copy.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/float_quad.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mova {

// Whether StreamSixteen may write to `to`.
inline bool CanStreamTo(const void* to) { return (reinterpret_cast<uintptr_t>(to) & 15u) == 0; }

// Copies 16 bytes from `from` to `to` (for which CanStreamTo holds).
inline void StreamSixteen(void* to, const void* from) {
#if defined(__SSE2__)
    _mm_stream_si128(static_cast<__m128i*>(to), _mm_loadu_si128(static_cast<const __m128i*>(from)));
#else
    std::memcpy(to, from, 16);
#endif
}

// Writes the four lanes of `q` to `to` (for which CanStreamTo holds) as
// StreamSixteen would write them from memory.
inline void StreamQuad(void* to, FloatQuad q) {
#if defined(__SSE2__) && !defined(MOVA_SCALAR_QUADS)
    _mm_stream_ps(static_cast<float*>(to), q);
#else
    float words[4];
    StoreQuad(words, q);
    StreamSixteen(to, words);
#endif
}

// Orders the streamed stores before every later store, so that whatever
// reads the memory afterwards sees them as a plain store would leave them.
inline void StreamFence() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace mova
