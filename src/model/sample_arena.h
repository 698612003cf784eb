// The samples of one loaded composition, in a few large blocks: each
// track's samples together, the tracks in the order they were read (a
// layer's tracks side by side, the layers in document order). The root node
// owns it, so that every path that frees a tree frees its samples with it;
// its blocks then go back to be reused by the next load (arena_blocks.h).
#pragma once

#include <cstddef>
#include <vector>

#include "model/arena_blocks.h"
#include "model/track_samples.h"

namespace mova {

class SampleArena {
public:
    SampleArena() = default;
    ~SampleArena();
    SampleArena(const SampleArena&) = delete;
    SampleArena& operator=(const SampleArena&) = delete;

    // Room for `more` samples right after the ones `samples` sees, which are
    // moved to make it when they do not end where the arena's free space
    // begins (an element that adds to a track read earlier). Answers where
    // the first new one goes, uninitialised; the view is repointed at the
    // samples it already had. Until Commit, nothing else may take room.
    // Throws std::bad_alloc when no block of that size can be had.
    SerialSample* Reserve(TrackSamples& samples, size_t more);

    // The first `written` of the samples reserved for `samples` hold their
    // values: the view takes them, the rest of the room stays free.
    void Commit(TrackSamples& samples, size_t written);

private:
    void StartBlock(size_t atLeast);

    // Left uninitialised: every sample a view sees is written before it is.
    std::vector<ArenaBlock> vecBlocks;
    SerialSample* pFree = nullptr;   // where the newest block's free space begins
    SerialSample* pEnd = nullptr;    // the newest block's end
    size_t nHeldSamples = 0;
};

}  // namespace mova
