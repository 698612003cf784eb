// Measuring a host's packed file: its size, and how much a read delivered.
//
// The host's read answers nothing and its tell answers positions that may
// be offset by a constant (a packed file's place inside its archive, say).
// Every size and position is therefore taken relative to what the tell
// answers at the file's start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/host_api.h"

namespace mova {

struct PakExtent {
    long nStart = 0;    // what the tell answers at the start of the file
    int64_t nSize = 0;  // 0 when the answers make no sense
};

// Seeks to the end and to the start, asking the position at each; leaves the
// file at its start.
PakExtent MeasurePakFile(const HostApi& host, VyrPakHandle handle);

// Asks the position after a read of `count` bytes at `offset` and answers
// how many of them the read delivered: none for a position that did not
// move forward, never more than were asked for.
size_t DeliveredBytes(const HostApi& host, VyrPakHandle handle, const PakExtent& extent,
                      int64_t offset, size_t count);

}  // namespace mova
