// One open video file, decoded on a thread of its own into a short queue of
// frames ahead of the position being shown.
//
// What FrameAt answers depends only on the position asked for, never on how
// far the thread has got: it waits for the frame that covers the position
// (the last frame whose presentation time is at or before it), seeking the
// file when the position lies behind the queue or far ahead of it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mova::ffvideo {

// A decoded frame in the bitmap layout: bytes R, G, B, A, rows top to
// bottom, stride width x 4, A = 255. `pixels` holds a few bytes more than
// width x height x 4, as room for the converter's wide stores.
struct DecodedFrame {
    int64_t nTimeUs = 0;   // presentation time from the start of the stream
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> pixels;
};

using FramePtr = std::shared_ptr<const DecodedFrame>;

struct StreamState;   // the file, the decoder and the converter; thread side

class VideoStream {
public:
    // Opens `path` and starts decoding from its first frame; null when the
    // file cannot be opened or has no video stream that can be decoded.
    static std::unique_ptr<VideoStream> Open(const std::string& path);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // The frame shown at `positionUs` (clamped to the stream: before the
    // first frame the first, past the end the last). Null when the stream
    // has no frame there or the frame did not arrive within `waitMs`.
    FramePtr FrameAt(int64_t positionUs, int waitMs);

private:
    explicit VideoStream(std::unique_ptr<StreamState> state);
    void RequestSeek(int64_t positionUs);
    void DecodeLoop();
    void Queue(FramePtr frame, uint64_t generation);

    std::unique_ptr<StreamState> state_;   // touched by the decoding thread only

    // Shared with the decoding thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<FramePtr> queue_;
    uint64_t nGeneration_ = 0;          // bumped by every seek; frames of older ones are dropped
    bool bSeekPending_ = false;
    int64_t nSeekTargetUs_ = 0;
    bool bEndOfStream_ = false;         // the thread has queued the last frame of this generation
    bool bStop_ = false;
    // Positions before this one cannot be answered from the queue: frames
    // before it were dropped, or decoding restarted there after a seek.
    int64_t nCoverFromUs_ = INT64_MIN;

    std::thread thread_;
};

}  // namespace mova::ffvideo
