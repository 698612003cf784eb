// The samples of one loaded composition, in a few large blocks: each
// track's samples together, the tracks in the order they were read (a
// layer's tracks side by side, the layers in document order), except that a
// layer's tracks of one sample count are then laid out time by time (sample
// i of each of them side by side), so that the samples a frame reads of all
// of them lie in a few neighbouring cache lines of one page. The root node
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

    // Lays the samples of `tracks` time by time when they are `count` tracks
    // of one sample count, each together, that lie one after another in the
    // arena in the order given: track k then sees its samples from the k-th
    // place of the first time on, `count` apart. Answers whether it did;
    // when not, nothing changed. `scratch` is reused from call to call.
    bool Interleave(TrackSamples* const* tracks, size_t count, std::vector<SerialSample>& scratch);

private:
    void StartBlock(size_t atLeast);

    // Left uninitialised: every sample a view sees is written before it is.
    std::vector<ArenaBlock> vecBlocks;
    SerialSample* pFree = nullptr;   // where the newest block's free space begins
    SerialSample* pEnd = nullptr;    // the newest block's end
    size_t nHeldSamples = 0;
};

}  // namespace mova
