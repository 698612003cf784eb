#include "model/arena_blocks.h"

#include <cstddef>
#include <mutex>
#include <new>

#include "platform/platform.h"

namespace mova {
namespace {

// A few dozen blocks at most fill the bound (they double up to a large page).
constexpr size_t kMostSpareBlocks = 64;

// Process-wide, and never destroyed: an export a game calls from its own
// global destructors may still unload a composition after this library's
// exit handlers ran, and gives its blocks back here. Sessions on several
// threads share it, hence the lock.
struct SpareBlocks {
    std::mutex lock;
    ArenaBlock blocks[kMostSpareBlocks];
    size_t nCount = 0;
    size_t nBytes = 0;
};

SpareBlocks& Spares() {
    static SpareBlocks* const spares = new SpareBlocks;
    return *spares;
}

void FreeBlock(const ArenaBlock& block) {
    ::operator delete(block.pBytes, std::align_val_t{block.nAlignment});
}

// The smallest kept block of at least `bytes`, taken out of the store.
bool TakeSpare(size_t bytes, ArenaBlock& taken) {
    SpareBlocks& spares = Spares();
    std::lock_guard<std::mutex> hold(spares.lock);
    size_t best = spares.nCount;
    for (size_t i = 0; i < spares.nCount; ++i) {
        const size_t held = spares.blocks[i].nBytes;
        if (held >= bytes && (best == spares.nCount || held < spares.blocks[best].nBytes)) best = i;
    }
    if (best == spares.nCount) return false;
    taken = spares.blocks[best];
    spares.blocks[best] = spares.blocks[--spares.nCount];
    spares.nBytes -= taken.nBytes;
    return true;
}

}  // namespace

ArenaBlock TakeArenaBlock(size_t bytes) {
    ArenaBlock block;
    if (TakeSpare(bytes, block)) return block;
    const bool large = bytes >= platform::kLargePageBytes && platform::LargePagesOnRequest();
    block.nAlignment = large ? platform::kLargePageBytes : alignof(std::max_align_t);
    block.pBytes = static_cast<unsigned char*>(::operator new(bytes, std::align_val_t{block.nAlignment}));
    block.nBytes = bytes;
    if (large) platform::AdviseLargePages(block.pBytes, bytes);
    return block;
}

void GiveBackArenaBlock(const ArenaBlock& block) {
    if (!block.pBytes) return;
    {
        SpareBlocks& spares = Spares();
        std::lock_guard<std::mutex> hold(spares.lock);
        if (spares.nCount < kMostSpareBlocks && block.nBytes <= kSpareArenaBytes - spares.nBytes) {
            spares.blocks[spares.nCount++] = block;
            spares.nBytes += block.nBytes;
            return;
        }
    }
    FreeBlock(block);
}

void ReleaseSpareArenaBlocks() {
    SpareBlocks& spares = Spares();
    std::lock_guard<std::mutex> hold(spares.lock);
    for (size_t i = 0; i < spares.nCount; ++i) FreeBlock(spares.blocks[i]);
    spares.nCount = 0;
    spares.nBytes = 0;
}

size_t SpareArenaBytes() {
    SpareBlocks& spares = Spares();
    std::lock_guard<std::mutex> hold(spares.lock);
    return spares.nBytes;
}

}  // namespace mova
