// The host the benchmarks run the library on: every drawing call does
// nothing, packed files are ordinary files read through stdio, and the
// millisecond clock is the benchmark's to set.
#pragma once

#include <cstdint>
#include <string>

#include "host/host_api.h"

namespace mova::bench {

// Entry points that do nothing (the viewport query answers 1280 x 720), host
// objects whose slots do nothing, and stdio files behind the packed-file
// functions. Objects are made when the library asks and live until the
// process ends.
HostApi QuietHostApi();

// The clock the library reads: the program exports timeGetTime.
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
