// Frames of playback through the exports, on a clock the scenario controls,
// and the recorder's calls as a scenario reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library.h"
#include "recorder.h"

namespace mova::test {

using Calls = std::vector<std::string>;

// Frame by frame at chosen composition times. On Linux the process exports
// the library's clock, so time is driven there and the composition plays;
// the DLL reads winmm's clock, so on Windows each frame's time is held with
// MovaSetPause instead. Video commands queued one at a time are due at once
// on either clock, so both see the same frames.
class Playback {
public:
    // The driven tick at which the clock first starts; never 0, which would
    // mean "not started".
    static constexpr uint32_t kFirstTick = 100000;

    explicit Playback(const Exports& mova) : mova_(mova) {}

    // One loop and one render `ms` milliseconds after the clock started
    // (the first frame after a load, reload or restart is at 0). Answers the
    // loop's result.
    bool Frame(uint32_t ms) {
#if defined(_WIN32)
        mova_.SetPause(true, static_cast<float>(ms) / 1000.0f);
#else
        RecSetTime(nClockStart_ + ms);
#endif
        bool looped = mova_.MainLoop();
        mova_.MainRender();
        return looped;
    }

    // The next frame, `ms` after the clock started, carries out a restart:
    // pass it and the frames after it their times from the restart on.
    void ClockRestartsAt(uint32_t ms) { nClockStart_ += ms; }

private:
    const Exports& mova_;
    uint32_t nClockStart_ = kFirstTick;
};

inline Calls RecordedCalls() {
    Calls calls;
    for (int i = 0; i < RecCallCount(); ++i) calls.emplace_back(RecCall(i));
    return calls;
}

inline bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// What reached the video instance and its frames, with the copies of frames
// into layer bitmaps; everything else the host saw is left out.
inline Calls VideoCalls(const Calls& recorded = RecordedCalls()) {
    Calls calls;
    for (const std::string& call : recorded) {
        if (StartsWith(call, "video.") || StartsWith(call, "frame.") ||
            call.find(".CopyPixels(") != std::string::npos) {
            calls.push_back(call);
        }
    }
    return calls;
}

// The name of the object the first call starting with `create` made
// ("Vyr_MyBitmapCreateEmpty(64, 36) -> bitmap#3" gives "bitmap#3"), or "".
inline std::string CreatedBy(const Calls& recorded, const std::string& create) {
    for (const std::string& call : recorded) {
        if (!StartsWith(call, create)) continue;
        size_t arrow = call.find(" -> ");
        if (arrow == std::string::npos) return "";
        std::string name = call.substr(arrow + 4);
        return name.substr(0, name.find(' '));
    }
    return "";
}

inline Calls operator+(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace mova::test
