// A block of samples from the side data file, read straight into the
// composition's sample arena. Belongs to the reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/data_file.h"
#include "model/sample_arena.h"
#include "model/track.h"

namespace mova {

// The size of one entry of a side data block: time, x, y, z for keyframes
// and for samples of all three components; time and value for samples of one.
size_t DataEntrySize(bool serial, int componentSelector);

// Appends the sample block at `offset` to `track` (the reader reads blocks
// only into tracks that have no samples yet), with the host calls of ReadDataBlock (its count, then its entries in one
// read), and keeping only the complete entries the host delivered. Entries
// of one component (see DataEntrySize) fill the selected component, the
// other two 0. When the track was empty and the block's times are all finite
// and never decrease, the track's nAscendingPrefix says so.
void ReadSampleBlock(DataFile& dataFile, SampleArena& arena, int32_t offset, int componentSelector, Track& track);

}  // namespace mova
