#include "video_stream.h"

#include <chrono>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace mova::ffvideo {

struct StreamState {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int nStream = -1;
    AVRational timeBase{1, 1};
    int64_t nStartTs = 0;            // stream time of position 0
    int64_t nFrameDurationUs = 40000;   // for frames that come without a timestamp
    int64_t nLastTimeUs = -1;
    bool bInputDone = false;         // the file is read to its end; the decoder drains
    // The source the scaler was last set up for.
    struct {
        int nWidth = 0, nHeight = 0, nFormat = -1, nSpace = -1, nRange = -1;
    } described;

    StreamState() = default;
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;
    ~StreamState() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

namespace {

constexpr size_t kQueueDepth = 4;
// A position this far beyond the newest decoded frame is reached by seeking
// rather than by decoding everything in between.
constexpr int64_t kSeekAheadUs = 2000000;
constexpr int64_t kSeekMarginUs = 500000;
// Room after the last pixel for the converter's vector stores.
constexpr size_t kPixelSlack = 64;
constexpr AVRational kMicroseconds{1, 1000000};

int ScalerColorspace(AVColorSpace space) {
    switch (space) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    default: return SWS_CS_DEFAULT;
    }
}

// Start from what the scaler chose for the format (full range for the JPEG
// formats) and apply what the stream says about itself.
void DescribeSource(SwsContext* scaler, const AVFrame& in) {
    int* inv = nullptr;
    int* table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(scaler, &inv, &srcRange, &table, &dstRange, &brightness,
                                 &contrast, &saturation) < 0) {
        return;
    }
    if (in.color_range == AVCOL_RANGE_JPEG) srcRange = 1;
    if (in.color_range == AVCOL_RANGE_MPEG) srcRange = 0;
    sws_setColorspaceDetails(scaler, sws_getCoefficients(ScalerColorspace(in.colorspace)),
                             srcRange, sws_getCoefficients(SWS_CS_DEFAULT), 1, brightness,
                             contrast, saturation);
}

// Bit-exact conversion, so that a frame has the same pixels on every CPU.
FramePtr ConvertFrame(StreamState& s, const AVFrame& in) {
    auto format = static_cast<AVPixelFormat>(in.format);
    constexpr int kFlags = SWS_BILINEAR | SWS_BITEXACT | SWS_FULL_CHR_H_INT;
    SwsContext* scaler = sws_getCachedContext(s.scaler, in.width, in.height, format, in.width,
                                              in.height, AV_PIX_FMT_RGBA, kFlags, nullptr,
                                              nullptr, nullptr);
    if (!scaler) {
        s.scaler = nullptr;   // freed by sws_getCachedContext
        s.described = {};
        return nullptr;
    }
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    bool yuv = desc && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
    auto& d = s.described;
    if (yuv && (d.nWidth != in.width || d.nHeight != in.height || d.nFormat != in.format ||
                d.nSpace != in.colorspace || d.nRange != in.color_range)) {
        DescribeSource(scaler, in);
        d = {in.width, in.height, in.format, in.colorspace, in.color_range};
    }
    s.scaler = scaler;
    auto out = std::make_shared<DecodedFrame>();
    out->nWidth = in.width;
    out->nHeight = in.height;
    out->pixels.assign(static_cast<size_t>(in.width) * static_cast<size_t>(in.height) * 4 +
                           kPixelSlack, 0);
    uint8_t* dst[4] = {out->pixels.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {in.width * 4, 0, 0, 0};
    if (sws_scale(s.scaler, in.data, in.linesize, 0, in.height, dst, dstStride) != in.height) {
        return nullptr;
    }
    int64_t ts = in.best_effort_timestamp;
    out->nTimeUs = ts == AV_NOPTS_VALUE
                       ? s.nLastTimeUs + s.nFrameDurationUs
                       : av_rescale_q(ts - s.nStartTs, s.timeBase, kMicroseconds);
    s.nLastTimeUs = out->nTimeUs;
    return out;
}

// The next frame in presentation order, or null at the end of the stream.
// A packet the decoder refuses is skipped.
FramePtr DecodeNext(StreamState& s) {
    for (;;) {
        int got = avcodec_receive_frame(s.codec, s.frame);
        if (got == 0) {
            FramePtr out = ConvertFrame(s, *s.frame);
            av_frame_unref(s.frame);
            return out;
        }
        if (got != AVERROR(EAGAIN)) return nullptr;   // drained, or the decoder failed
        if (s.bInputDone) return nullptr;
        if (av_read_frame(s.format, s.packet) < 0) {
            s.bInputDone = true;
            avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        if (s.packet->stream_index == s.nStream) avcodec_send_packet(s.codec, s.packet);
        av_packet_unref(s.packet);
    }
}

void SeekFile(StreamState& s, int64_t positionUs) {
    int64_t ts = s.nStartTs;
    if (positionUs > 0) ts += av_rescale_q(positionUs, kMicroseconds, s.timeBase);
    if (av_seek_frame(s.format, s.nStream, ts, AVSEEK_FLAG_BACKWARD) < 0) {
        av_seek_frame(s.format, s.nStream, s.nStartTs, AVSEEK_FLAG_BACKWARD);
    }
    avcodec_flush_buffers(s.codec);
    s.bInputDone = false;
    s.nLastTimeUs = -1;
}

// The first frame from which decoding reaches the frame covering `targetUs`.
// Some demuxers seek by decoding time, so with reordered frames the key frame
// found may show after the target: then seek again from further back.
FramePtr SeekCovering(StreamState& s, int64_t targetUs) {
    for (int64_t margin = 0;; margin = margin ? margin * 2 : kSeekMarginUs) {
        int64_t at = targetUs - margin;
        SeekFile(s, at);
        FramePtr first = DecodeNext(s);
        if (at <= 0 || (first && first->nTimeUs <= targetUs)) return first;
    }
}

}  // namespace

std::unique_ptr<VideoStream> VideoStream::Open(const std::string& path) {
    auto s = std::make_unique<StreamState>();
    // A layer names a local file; never let a name reach the network or a
    // process through FFmpeg's other protocols.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int opened = avformat_open_input(&s->format, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return nullptr;
    if (avformat_find_stream_info(s->format, nullptr) < 0) return nullptr;
    const AVCodec* decoder = nullptr;
    s->nStream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->nStream < 0 || !decoder) return nullptr;
    for (unsigned i = 0; i < s->format->nb_streams; ++i) {
        if (static_cast<int>(i) != s->nStream) s->format->streams[i]->discard = AVDISCARD_ALL;
    }
    AVStream* stream = s->format->streams[s->nStream];
    s->codec = avcodec_alloc_context3(decoder);
    if (!s->codec || avcodec_parameters_to_context(s->codec, stream->codecpar) < 0) return nullptr;
    s->codec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (avcodec_open2(s->codec, decoder, nullptr) < 0) return nullptr;
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (!s->packet || !s->frame) return nullptr;
    s->timeBase = stream->time_base;
    if (stream->start_time != AV_NOPTS_VALUE) s->nStartTs = stream->start_time;
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0) {
        s->nFrameDurationUs = av_rescale_q(1, av_inv_q(stream->avg_frame_rate), kMicroseconds);
    }
    return std::unique_ptr<VideoStream>(new VideoStream(std::move(s)));
}

VideoStream::VideoStream(std::unique_ptr<StreamState> state)
    : state_(std::move(state)), thread_([this] { DecodeLoop(); }) {}

VideoStream::~VideoStream() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bStop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void VideoStream::RequestSeek(int64_t positionUs) {
    queue_.clear();
    ++nGeneration_;
    bSeekPending_ = true;
    nSeekTargetUs_ = positionUs;
    bEndOfStream_ = false;
    nCoverFromUs_ = positionUs;
    changed_.notify_all();
}

void VideoStream::Queue(FramePtr frame, uint64_t generation) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation != nGeneration_) return;   // a seek came in while decoding
    if (frame) {
        queue_.push_back(std::move(frame));
    } else {
        bEndOfStream_ = true;
    }
    changed_.notify_all();
}

void VideoStream::DecodeLoop() {
    uint64_t generation = 0;
    for (;;) {
        bool seek = false;
        int64_t target = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] {
                return bStop_ || bSeekPending_ || (!bEndOfStream_ && queue_.size() < kQueueDepth);
            });
            if (bStop_) return;
            if (bSeekPending_) {
                seek = true;
                target = nSeekTargetUs_;
                generation = nGeneration_;
                bSeekPending_ = false;
            }
        }
        Queue(seek ? SeekCovering(*state_, target) : DecodeNext(*state_), generation);
    }
}

FramePtr VideoStream::FrameAt(int64_t positionUs, int waitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool farAhead = !queue_.empty() && !bEndOfStream_ &&
                    positionUs - queue_.back()->nTimeUs > kSeekAheadUs;
    if (positionUs < nCoverFromUs_ || farAhead) RequestSeek(positionUs);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Frames wholly before the position are done with; the front one
        // covers it once its successor shows later (or the stream has ended).
        while (queue_.size() >= 2 && queue_[1]->nTimeUs <= positionUs) {
            queue_.pop_front();
            nCoverFromUs_ = queue_.front()->nTimeUs;
            changed_.notify_all();
        }
        if (queue_.size() >= 2 || (!queue_.empty() && bEndOfStream_)) return queue_.front();
        if (bEndOfStream_) return nullptr;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            if (queue_.size() >= 2 || (!queue_.empty() && bEndOfStream_)) continue;
            return nullptr;
        }
    }
}

}  // namespace mova::ffvideo
