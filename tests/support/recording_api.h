// A HostApi and a video module bound to the recording host, for tests that
// run the library's code directly.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "video/video_binding.h"
#include "video/video_player.h"

namespace mova::test {

HostApi RecordingHostApi();

// A function's address as the symbol a module lookup answers.
template <typename Fn>
void* SymbolOf(Fn fn) {
    void* symbol = nullptr;
    static_assert(sizeof(symbol) == sizeof(fn));
    std::memcpy(&symbol, &fn, sizeof(symbol));
    return symbol;
}

// Finds the recording video module (the recorder's RecVideoInstance behind
// the entry point names) without loading anything.
VideoModuleLookup RecordingVideoLookup();

// A player bound to the recording video module and readied, as a load of a
// document with video leaves it. The binding's own calls are forgotten.
VideoPlayer ReadyRecordingVideoPlayer();

// Every call the recorder has kept, in order.
std::vector<std::string> RecordedCalls();

// The recorded calls that contain `text`, in order.
std::vector<std::string> RecordedCalls(const std::string& text);

}  // namespace mova::test
