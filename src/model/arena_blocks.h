// The memory blocks a sample arena lays its samples in, and the blocks that
// arenas of unloaded compositions gave back. A player loads compositions
// again and again, often the same one: the next load takes the blocks the
// last one freed, already mapped and often still in the cache, as an
// allocator reuses memory it was given back, instead of asking the system
// for fresh pages and waiting for it to clear them. What is kept is bounded
// (kSpareArenaBytes), and released when the library is unloaded.
#pragma once

#include <cstddef>

namespace mova {

struct ArenaBlock {
    unsigned char* pBytes = nullptr;
    size_t nBytes = 0;
    size_t nAlignment = 0;   // as allocated; a large-page block is aligned to a large page
};

// At most this many bytes of blocks are kept between loads: the samples of a
// composition of about 1,500 layers with eight tracks of 300 samples each.
inline constexpr size_t kSpareArenaBytes = size_t{64} << 20;

// A block of at least `bytes`: the smallest kept one that is large enough,
// else a fresh one (on large pages from a large page up, where the system
// gives them on request). Its contents are undefined.
// Throws std::bad_alloc when no block can be had.
ArenaBlock TakeArenaBlock(size_t bytes);

// Keeps `block` for a later TakeArenaBlock while the kept blocks stay within
// kSpareArenaBytes; frees it otherwise.
void GiveBackArenaBlock(const ArenaBlock& block);

// Frees every kept block. Later give-backs are kept again.
void ReleaseSpareArenaBlocks();

// What is kept now, in bytes.
size_t SpareArenaBytes();

}  // namespace mova
