// The host the benchmarks run the library on: the null host (every drawing
// call does nothing, packed files are ordinary files), or the same with the
// packed files held in memory; and the millisecond clock, the benchmark's to
// set (tools/common's exported clock; on Windows the library's tick).
#pragma once

#include <cstdint>
#include <string>

#include "host/host_api.h"

namespace mova::bench {

// The null host, its images made for any path.
HostApi QuietHostApi();

// QuietHostApi with the packed files held in memory, as a game keeps its
// archives: each file is read from disk at its first open and kept for the
// process; seeks move a position, reads copy from memory.
HostApi InMemoryFilesHostApi();

// Drops the files held in memory: a file written since is read again.
void ForgetInMemoryFiles();

// The clock the library reads.
void SetTick(uint32_t milliseconds);
uint32_t Tick();

// A folder of its own below the system's temporary folder, made current so
// that no diagnostic log is written (the folder has no "debug"), and removed
// at exit. Answers its path with a trailing '/'.
const std::string& BenchFolder();

// The whole file through the host's packed-file functions, as a reader that
// wants nothing but the bytes would read it: open, size, one read into a
// fresh buffer, close. Answers the bytes read.
size_t PlainRead(const HostApi& host, const std::string& path);

}  // namespace mova::bench
