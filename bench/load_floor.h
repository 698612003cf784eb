// The least a load of a side data file must do with the host's reads as the
// reader makes them: the same reads, in the same order, into one stage
// reused from block to block, and every block's entries written once, as
// 16-byte samples streamed around the cache into memory kept from load to
// load. Nothing else: no check, no spread of one-component entries, no
// layout, no bookkeeping. Its time beside a plain read of the file says how
// close to the plain read a side data load could come without changing the
// host's reads or the samples' size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "generator.h"
#include "host/host_api.h"

namespace mova::bench {

// One read of the side data file, as the reader asked for it.
struct SideDataRead {
    long nOffset = 0;
    size_t nBytes = 0;
};

struct SideDataReads {
    std::vector<SideDataRead> vecReads;   // the header's, then a count's and its entries' per block
    size_t nSamples = 0;                  // over all blocks
    size_t nLargestRead = 0;
};

// Loads and unloads `files` once on `host`, recording the reads of its side
// data file. Answers no reads when they are not one count and one entries
// read per block, in that order.
SideDataReads RecordSideDataReads(const HostApi& host, const DocumentFiles& files);

// Memory for the floor's samples, kept from one floor load to the next.
struct FloorMemory {
    std::vector<unsigned char> vecStage;
    std::vector<float> vecKept;   // four floats a sample, aligned by Samples()
    float* Samples(size_t samples);
};

// Makes the recorded reads through `host`: open, the size measured as the
// reader measures it (seek to the end and back, asking the position at
// each), each read as the reader makes it (a seek, the read into the stage,
// a position asked), each block's entries streamed into `memory` as
// samples, close. Answers the samples written.
size_t FloorLoad(const HostApi& host, const std::string& dataPath, const SideDataReads& reads, FloorMemory& memory);

}  // namespace mova::bench
