// The samples of one loaded composition, in a few large blocks. The reader
// reads a node's samples into a stage first (a buffer reused from node to
// node, so they arrive in memory in the cache), then places them in the
// blocks: the node's tracks of one sample count time by time (sample i of
// each of them side by side, so that the samples a frame reads of all of
// them lie in a few neighbouring cache lines of one page), any other track's
// samples together, the nodes in document order. The time-by-time groups of
// neighbouring nodes of one shape (as many tracks, as many samples, the same
// first and last times, so that a frame reads them at the same sample index)
// lie side by side in turn, up to kMostRowColumns of them: row i of the
// first node's group, then of the next, and so on, so that a frame reads
// the rows of a run of layers from a few pages, not a page a layer. The
// root node owns the arena, so that every path that frees a tree frees its
// samples with it; its blocks then go back to be reused by the next load
// (arena_blocks.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/arena_blocks.h"
#include "model/track_samples.h"

namespace mova {

// The most nodes' groups laid side by side: a row of 16 layers of eight
// tracks is 2 KiB, so a frame's two rows of them lie in one or two pages
// (31, what the cursor's stride byte allows, read no faster).
inline constexpr size_t kMostRowColumns = 16;
static_assert(kMostRowColumns * 8 <= kMostSampleStride);

// Rows are opened only in blocks of the arena of at least this size (the
// largest it asks for): a small composition stays in the caches, where the
// rows save its frames nothing, and its load would pay for a column's
// stores touching a line in every row's page instead of a few pages. What
// counts is the block's size, not its pages' kind (the Windows build has no
// large pages).
inline constexpr size_t kLeastRowsBlockBytes = size_t{2} << 20;

class SampleArena {
public:
    SampleArena() = default;
    ~SampleArena();
    SampleArena(const SampleArena&) = delete;
    SampleArena& operator=(const SampleArena&) = delete;

    // Room for `more` samples right after the ones `samples` sees, in the
    // stage; they are moved there to make it when they do not end where the
    // stage's free space begins (an element that adds to a track read
    // earlier). Answers where the first new one goes, uninitialised; the view
    // is repointed at the samples it already had. Until Commit, nothing else
    // may take room. Throws std::bad_alloc when the room cannot be had.
    SerialSample* Reserve(TrackSamples& samples, size_t more);

    // The first `written` of the samples reserved for `samples` hold their
    // values: the view takes them, the rest of the room stays free.
    void Commit(TrackSamples& samples, size_t written);

    // Divides the three values of every sample `samples` sees by `divisor`
    // (one division of the sample's four lanes, its time put back as it was
    // read). The division of staged samples is done as Place writes them,
    // where it costs next to nothing beside the stores around the cache; it
    // is done at once when the samples are not staged, and before any more
    // are added to them, so that every sample is divided as often, and in
    // the same order, as it would be at once.
    void DivideValues(TrackSamples& samples, float divisor);

    // Moves the samples reserved since the last call from the stage into the
    // blocks, laid out as above, and repoints the tracks' views. To be called
    // when a node's elements have been read, and before another node's are.
    // Throws std::bad_alloc when no block can be had.
    void Place();

    // Gives back the stage's memory, once every sample is placed: a loaded
    // composition keeps only its blocks. Closes the open block of rows
    // (its groups stay as far apart as they were placed).
    void ReleaseStage();

private:
    void StageAtLeast(size_t samples);
    bool IsStaged(const TrackSamples& samples) const;
    SerialSample* Take(size_t samples);
    void StartBlock(size_t atLeast);
    void PlaceTogether(TrackSamples& samples);
    void PlaceByTime(TrackSamples* const* tracks, size_t count);
    void WriteGroup(TrackSamples* const* tracks, size_t count, SerialSample* room, size_t stride);
    bool PlaceInRows(TrackSamples* const* tracks, size_t count);
    void DivideHeldBack();

    // What the groups of one block of rows share.
    struct RowShape {
        size_t nWidth = 0;   // tracks a group
        size_t nTimes = 0;   // samples a track
        uint32_t nFirstTime = 0, nLastTime = 0;   // the first track's, as bits
        friend bool operator==(const RowShape&, const RowShape&) = default;
    };
    static RowShape ShapeOf(TrackSamples* const* tracks, size_t count);
    void OpenRows(const RowShape& shape);
    void CloseRows(bool giveBack);

    // Left uninitialised: every sample a view sees is written before it is.
    std::vector<ArenaBlock> vecBlocks;
    SerialSample* pFree = nullptr;   // where the newest block's free space begins
    SerialSample* pEnd = nullptr;    // the newest block's end
    size_t nHeldSamples = 0;

    std::vector<SerialSample> vecStage;
    size_t nStaged = 0;                          // the stage's samples in use, from its start
    std::vector<TrackSamples*> vecStagedTracks;  // the tracks whose views see the stage
    std::vector<TrackSamples*> vecGroup;         // Place's tracks of one sample count
    // The staged track whose division waits for Place (at most one: only the
    // reader's scale track asks), and its divisor.
    TrackSamples* pDivided = nullptr;
    float fDivisor = 1.0f;

    // The open block of rows, taken from the top of the newest block down
    // (every other track is taken from the bottom up), with room for
    // nRowCapacity groups; a row's groups lie nRowCapacity * width samples
    // apart until the block is closed, then packed to nRowColumns groups a
    // row and its unused room given back where later samples could take it
    // (CloseRows). Open while nRowColumns > 0.
    RowShape rowShape;
    RowShape lastShape;              // of the last node's first group
    SerialSample* pRows = nullptr;   // its row 0
    size_t nRowColumns = 0;
    size_t nRowCapacity = 0;
    std::vector<TrackSamples*> vecRowTracks;   // the tracks placed in it
};

}  // namespace mova
