// The millisecond clock the video module plays on: the same one the library
// reads, so that a process driving time itself (tests, offline renders) drives
// video playback too.
#pragma once

#include <cstdint>

namespace mova::ffvideo {

// The process's own exported timeGetTime when it has one, otherwise
// CLOCK_MONOTONIC in milliseconds; wraps modulo 2^32.
uint32_t ProcessMilliseconds();

}  // namespace mova::ffvideo
