// The video module: one decoding instance that plays one video at a time on
// the process clock.
//
// The playback position is kept as an anchor (a position and the tick it was
// taken at) plus whether the video is playing, so the frame a lock answers
// follows from play, pause and seek calls and the clock alone.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include <mova/host_interface.h>

#include <memory>
#include <string>

#include "process_clock.h"
#include "video_stream.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace mova::ffvideo {
namespace {

// How long a lock waits for the decoding thread to reach the position.
constexpr int kLockWaitMs = 1000;

// The library names files with backslashes, as on its home platform.
std::string NativePath(const char* path) {
    std::string native(path);
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

class Frame final : public VyrVideoFrame {
public:
    VyrTruth GetData(int* width, int* height, void** pixels) override {
        if (!locked || !width || !height || !pixels) return false;
        *width = locked->nWidth;
        *height = locked->nHeight;
        *pixels = const_cast<uint8_t*>(locked->pixels.data());
        return true;
    }

    FramePtr locked;
};

struct PlaybackClock {
    bool bPlaying = false;
    int64_t nAnchorMs = 0;
    uint32_t nAnchorTick = 0;

    int64_t PositionMs(uint32_t now) const {
        return bPlaying ? nAnchorMs + static_cast<uint32_t>(now - nAnchorTick) : nAnchorMs;
    }
};

class FfmpegVideo final : public VyrVideoDecoder {
public:
    // A file that does not open leaves the video before it open, so that
    // what is open is always what the caller last opened successfully.
    VyrTruth Open(const char* path, int) override {
        if (!path || !*path) return false;
        std::unique_ptr<VideoStream> stream = VideoStream::Open(NativePath(path));
        if (!stream) return false;
        frame_.locked.reset();
        stream_ = std::move(stream);
        clock_ = PlaybackClock{};
        return true;
    }

    void Close() override {
        frame_.locked.reset();
        stream_.reset();
        clock_ = PlaybackClock{};
    }

    // Called on every frame while a layer plays: only a stopped video starts
    // its clock again.
    void Play(int) override {
        if (!stream_ || clock_.bPlaying) return;
        clock_.nAnchorTick = ProcessMilliseconds();
        clock_.bPlaying = true;
    }

    void Pause() override {
        if (!stream_ || !clock_.bPlaying) return;
        uint32_t now = ProcessMilliseconds();
        clock_.nAnchorMs = clock_.PositionMs(now);
        clock_.bPlaying = false;
    }

    void Unused4() override {}
    void Unused5() override {}
    void Unused6() override {}
    void Unused7() override {}
    void Unused8() override {}
    void Unused9() override {}
    void Unused10() override {}
    void Unused11() override {}
    void Unused12() override {}

    // There is always a frame to take while a video is open: answering true
    // would leave the layer undrawn for that frame.
    VyrTruth SkipFrame() override { return !stream_; }

    VyrVideoFrame* LockFrame() override {
        frame_.locked.reset();
        if (!stream_) return nullptr;
        int64_t positionMs = clock_.PositionMs(ProcessMilliseconds());
        frame_.locked = stream_->FrameAt(positionMs * 1000, kLockWaitMs);
        return frame_.locked ? &frame_ : nullptr;
    }

    void UnlockFrame() override { frame_.locked.reset(); }

    void Unused16() override {}

    void SeekMilliseconds(int position) override {
        if (!stream_) return;
        clock_.nAnchorMs = position > 0 ? position : 0;
        clock_.nAnchorTick = ProcessMilliseconds();
    }

    VyrTruth HasOpenVideo() override { return stream_ != nullptr; }

private:
    std::unique_ptr<VideoStream> stream_;
    PlaybackClock clock_;
    Frame frame_;
};

// One instance per process; its destructor at exit stops a decoding thread
// still running.
FfmpegVideo& Instance() {
    static FfmpegVideo instance;
    return instance;
}

}  // namespace
}  // namespace mova::ffvideo

MODULE_EXPORT VyrVideoDecoder* VyrVideoInstance(void) { return &mova::ffvideo::Instance(); }

// The library never calls it; a host that does gets the instance back to no
// open video.
MODULE_EXPORT void VyrVideoInstanceDestroy(void) { mova::ffvideo::Instance().Close(); }
