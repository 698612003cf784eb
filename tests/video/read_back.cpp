/*
 * Makes uniquely named scratch folders and decodes a video file back into RGBA frames that a test
 * can compare. ReadBack opens the container, picks its best video stream and feeds that stream's
 * packets to the decoder. ReceiveFrames runs after each of those packets and once more after the
 * final flush, converting whatever the decoder has ready. Both work on one Reader, whose
 * destructor releases the FFmpeg objects on every return path.
 */
#include <unistd.h>

#include <random>

#include "video_test.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace mova::test {

ScratchDir::ScratchDir(const std::string& name) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            (name + "_" + std::to_string(getpid()) + "_" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {

struct Reader {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    // These calls all accept a null object, so an early return that leaves the Reader half set up
    // needs no cleanup of its own.
    ~Reader() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

void ReceiveFrames(Reader& r, ReadBackVideo& out) {
    while (avcodec_receive_frame(r.codec, r.frame) == 0) {
        int w = r.frame->width, h = r.frame->height;
        r.scaler = sws_getCachedContext(r.scaler, w, h, static_cast<AVPixelFormat>(r.frame->format),
                                        w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR | SWS_ACCURATE_RND,
                                        nullptr, nullptr, nullptr);
        // The 64 spare bytes give the scaler's vector code room to write past the last pixel; the
        // resize below drops them, so a stored frame is exactly w x h x 4 bytes.
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4 + 64);
        uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int stride[4] = {w * 4, 0, 0, 0};
        sws_scale(r.scaler, r.frame->data, r.frame->linesize, 0, h, dst, stride);
        rgba.resize(static_cast<size_t>(w) * h * 4);
        out.frames.push_back(std::move(rgba));
        av_frame_unref(r.frame);
    }
}

}  // namespace

bool ReadBack(const std::string& path, ReadBackVideo& out) {
    out = ReadBackVideo{};
    Reader r;
    if (avformat_open_input(&r.format, path.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(r.format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    int stream = av_find_best_stream(r.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return false;
    r.codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(r.codec, r.format->streams[stream]->codecpar);
    if (avcodec_open2(r.codec, decoder, nullptr) < 0) return false;
    out.strCodec = decoder->name;
    out.nWidth = r.codec->width;
    out.nHeight = r.codec->height;
    while (av_read_frame(r.format, r.packet) >= 0) {
        if (r.packet->stream_index == stream) {
            ++out.nPackets;
            avcodec_send_packet(r.codec, r.packet);
            ReceiveFrames(r, out);
        }
        av_packet_unref(r.packet);
    }
    // A null packet starts draining: a decoder that reorders or delays frames still holds some
    // here, and without this the clip would lose its last ones.
    avcodec_send_packet(r.codec, nullptr);
    ReceiveFrames(r, out);
    return true;
}

}  // namespace mova::test
