#include "model/sample_arena.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace mova {
namespace {

// Blocks double from 16 KiB up to 2 MiB: a small composition holds little it
// does not use, a large one takes few allocations, and a track that leaves
// the rest of a block to the next one wastes at most its own size. Blocks of
// 2 MiB and more are aligned to large pages and ask for them where the
// system gives them on request: a large composition's samples fill fresh
// memory, and their page faults were most of its load. A block kept from an
// earlier load may be larger than asked; the arena then uses all of it.
constexpr size_t kFirstBlockSamples = 1024;
constexpr size_t kLargestBlockSamples = platform::kLargePageBytes / sizeof(SerialSample);
constexpr size_t kMostSamples = PTRDIFF_MAX / sizeof(SerialSample);

}  // namespace

SampleArena::~SampleArena() {
    for (const ArenaBlock& block : vecBlocks) GiveBackArenaBlock(block);
}

SerialSample* SampleArena::Reserve(TrackSamples& samples, size_t more) {
    const size_t have = samples.size();
    const size_t room = static_cast<size_t>(pEnd - pFree);
    if (have > 0 && samples.data() + have == pFree && more <= room) return pFree;
    if (more > kMostSamples - have) throw std::bad_alloc();
    if (have + more > room) StartBlock(have + more);
    SerialSample* moved = pFree;
    if (have > 0) std::memcpy(static_cast<void*>(moved), samples.data(), have * sizeof(SerialSample));
    samples.View(moved, have);
    return moved + have;
}

void SampleArena::Commit(TrackSamples& samples, size_t written) {
    samples.View(samples.data(), samples.size() + written);
    pFree = samples.data() + samples.size();
}

void SampleArena::StartBlock(size_t atLeast) {
    const size_t samples = std::max(std::clamp(nHeldSamples, kFirstBlockSamples, kLargestBlockSamples), atLeast);
    vecBlocks.reserve(vecBlocks.size() + 1);   // so that the block, once had, is never lost
    const ArenaBlock block = TakeArenaBlock(samples * sizeof(SerialSample));
    vecBlocks.push_back(block);
    const size_t held = block.nBytes / sizeof(SerialSample);
    pFree = reinterpret_cast<SerialSample*>(block.pBytes);
    pEnd = pFree + held;
    nHeldSamples += held;
}

}  // namespace mova
