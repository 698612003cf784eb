/*
 * Turns the host's tell answers into byte counts; DeliveredBytes needs the extent MeasurePakFile
 * took from the same handle.
 */
#include "model/pak_file.h"

namespace mova {

PakExtent MeasurePakFile(const HostApi& host, VyrPakHandle handle) {
    PakExtent extent;
    host.PakFSeek(handle, 0, 2);
    const long end = host.PakFTell(handle);
    host.PakFSeek(handle, 0, 0);
    extent.nStart = host.PakFTell(handle);
    // In 64 bits, so that no pair of answers can overflow.
    const int64_t size = int64_t{end} - int64_t{extent.nStart};
    extent.nSize = size > 0 ? size : 0;
    return extent;
}

size_t DeliveredBytes(const HostApi& host, VyrPakHandle handle, const PakExtent& extent,
                      int64_t offset, size_t count) {
    // With nStart 100 and offset 50, a tell of 180 gives 30.
    const int64_t moved = int64_t{host.PakFTell(handle)} - int64_t{extent.nStart} - offset;
    if (moved <= 0) return 0;
    // Positive here, so the unsigned cast keeps its value.
    return static_cast<uint64_t>(moved) < count ? static_cast<size_t>(moved) : count;
}

}  // namespace mova
