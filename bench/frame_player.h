// A generated composition loaded into a session on the quiet host, played
// frame by frame as a host plays it: MovaMainLoop and MovaMainRender.
#pragma once

#include <cstdint>
#include <memory>

#include "generator.h"

namespace mova {
struct Session;
}

namespace mova::bench {

class FramePlayer {
public:
    // Writes the document of `shape` (side data as the shape says), loads it
    // and plays its first frame.
    explicit FramePlayer(const DocumentShape& shape);
    ~FramePlayer();
    FramePlayer(const FramePlayer&) = delete;
    FramePlayer& operator=(const FramePlayer&) = delete;

    bool Loaded() const { return bLoaded; }
    float Duration() const { return fDuration; }
    Session& session() { return *pSession; }

    // The clock one 60 Hz frame on (restarting at the end), then a frame.
    void Step();
    // A pause at `t`, then a frame.
    void SeekTo(float t);

private:
    std::unique_ptr<Session> pSession;
    uint32_t nTick = 1000;
    float fDuration = 0;
    bool bLoaded = false;
};

}  // namespace mova::bench
