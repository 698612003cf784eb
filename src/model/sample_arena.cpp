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
// A track's view counts its samples in 32 bits.
constexpr size_t kMostSamples = std::min<size_t>(PTRDIFF_MAX / sizeof(SerialSample), UINT32_MAX);

}  // namespace

SampleArena::~SampleArena() {
    for (const ArenaBlock& block : vecBlocks) GiveBackArenaBlock(block);
}

SerialSample* SampleArena::Reserve(TrackSamples& samples, size_t more) {
    const size_t have = samples.size();
    const size_t room = static_cast<size_t>(pEnd - pFree);
    if (have > 0 && samples.stride() == 1 && samples.data() + have == pFree && more <= room) return pFree;
    if (more > kMostSamples - have) throw std::bad_alloc();
    if (have + more > room) StartBlock(have + more);
    SerialSample* moved = pFree;
    if (samples.stride() == 1) {
        if (have > 0) std::memcpy(static_cast<void*>(moved), samples.data(), have * sizeof(SerialSample));
    } else {
        std::copy(samples.begin(), samples.end(), moved);
    }
    samples.View(moved, have);
    return moved + have;
}

void SampleArena::Commit(TrackSamples& samples, size_t written) {
    samples.View(samples.data(), samples.size() + written);
    pFree = samples.data() + samples.size();
}

bool SampleArena::Interleave(TrackSamples* const* tracks, size_t count, std::vector<SerialSample>& scratch) {
    if (count < 2) return false;
    SerialSample* first = tracks[0]->data();
    const size_t times = tracks[0]->size();
    for (size_t k = 0; k < count; ++k) {
        const TrackSamples& track = *tracks[k];
        if (track.size() != times || track.stride() != 1) return false;
        if (k > 0 && track.data() != tracks[k - 1]->data() + times) return false;
    }
    // Every track is in one block (a track's samples never straddle two), and
    // one track's samples end where the next one's begin, so all of them are.
    const size_t total = count * times;
    scratch.resize(std::max(scratch.size(), total));
    std::memcpy(static_cast<void*>(scratch.data()), first, total * sizeof(SerialSample));
    const SerialSample* from = scratch.data();
    SerialSample* to = first;
    for (size_t i = 0; i < times; ++i) {
        for (size_t k = 0; k < count; ++k) *to++ = from[k * times + i];
    }
    for (size_t k = 0; k < count; ++k) tracks[k]->View(first + k, times, count);
    return true;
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
