// The side data file: a little-endian binary file beside the document that
// holds keyframe and sample blocks, addressed by byte offsets that the
// document's "data" attributes give.
//
// A file is current only while one document is read; the reader owns it and
// hands it to the keyframe parsers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/host_api.h"
#include "model/pak_file.h"

namespace mova {

struct DataFile {
    const HostApi* pHost = nullptr;
    VyrPakHandle hFile = nullptr;   // null when the open failed: every read then gives nothing
    uint32_t nHeader = 0;           // the first four bytes, not interpreted
    PakExtent extent;               // taken once at open; no read goes past its size
    // The entries of the latest block, reused. Left uninitialised: only what
    // a read delivered is ever looked at.
    std::unique_ptr<unsigned char[]> pBlock;
    size_t nBlockCapacity = 0;
};

// The entries of one block as they lie in the file.
struct DataBlock {
    const unsigned char* pEntries = nullptr;
    size_t nCount = 0;
};

// Closes whatever `file` held, then opens `path`; a failed open is logged
// and leaves a file that reads nothing.
void OpenDataFile(DataFile& file, const HostApi& host, const std::string& path);

// Reads up to `count` bytes at `offset` into `destination`; answers how many
// the host delivered (fewer at the end of the file, none outside it). The
// bytes past those are zero.
size_t ReadDataBytes(DataFile& file, int64_t offset, void* destination, size_t count);


// The block at `offset`: an int32 count, then that many entries of
// `entrySize` bytes, read with one host read. A count past the end of the
// file gives only the complete entries the file holds, and a read that
// delivers fewer only the complete entries delivered; a count of 0 or less,
// or one the host did not deliver, gives none.
DataBlock ReadDataBlock(DataFile& file, int64_t offset, size_t entrySize);

// The first half of ReadDataBlock, for a caller that reads the entries into
// storage of its own: reads the block's count (one host read) and answers how
// many complete entries of `entrySize` bytes the file holds after it; the
// caller then reads them with ReadDataBytes at `offset + 4`.
size_t ReadDataBlockCount(DataFile& file, int64_t offset, size_t entrySize);

void CloseDataFile(DataFile& file);

// Little-endian values of the file. Inline: a block's entries are read
// through these, millions at a time.
inline uint32_t DataWordAt(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
inline float DataFloatAt(const unsigned char* bytes) { return std::bit_cast<float>(DataWordAt(bytes)); }

}  // namespace mova
