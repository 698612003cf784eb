// Compiler-specific spellings, kept out of the rest of the library.
#pragma once

#if defined(__MINGW32__)
// The C++ runtime selects MinGW's C99-conforming printf family.
#define MOVA_PRINTF_FORMAT(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#elif defined(__GNUC__) || defined(__clang__)
#define MOVA_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define MOVA_PRINTF_FORMAT(fmt, first)
#endif

// A second name for an already defined function (ELF targets; on Windows the
// definition file does this).
#if defined(__GNUC__) || defined(__clang__)
#define MOVA_ALIAS_OF(target) __attribute__((alias(#target)))
#endif

// A hint that memory at `address` is read soon, so that the wait for it
// overlaps other work; it never changes a result.
#if defined(__GNUC__) || defined(__clang__)
#define MOVA_PREFETCH(address) __builtin_prefetch(address)
#else
#define MOVA_PREFETCH(address) ((void)(address))
#endif

// A function whose unsigned arithmetic wraps modulo 2^32 on purpose (the
// frame clock's ticks, integers scanned as the 32-bit runtime scans them).
// The fuzzing build checks every unsigned overflow; this exempts only these.
#if defined(__clang__)
#define MOVA_WRAPS_ON_PURPOSE __attribute__((no_sanitize("unsigned-integer-overflow")))
#else
#define MOVA_WRAPS_ON_PURPOSE
#endif

// A small function whose arguments are constants at its callers, inlined
// everywhere so that they fold.
#if defined(__GNUC__) || defined(__clang__)
#define MOVA_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define MOVA_ALWAYS_INLINE inline
#endif

// A hot function kept out of its callers even where the whole program is
// optimised at once: inlined into a long loop on 32-bit x86, with its eight
// vector registers, its values are spilled and reloaded on the way through
// a chain of dependent operations.
#if defined(__GNUC__) || defined(__clang__)
#define MOVA_OUT_OF_LINE __attribute__((noinline))
#else
#define MOVA_OUT_OF_LINE
#endif
