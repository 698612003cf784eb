/*
 * Encodes RGBA frames to an MP4 or GIF file with FFmpeg. OpenVideoWriter checks the request, sets
 * up the encoder and writes the file's header; WriteFrame converts each frame into one reused
 * AVFrame, as YUV or as palette indices, and sends it through Encode; CloseVideoWriter drains the
 * encoder and writes the trailer. The calls must come in that order, and the VideoWriter they
 * share carries the frame count and the GIF palette state from one frame to the next.
 */
#include "video_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "gif_palette.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace mova {

struct VideoWriter {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool bGif = false;
    bool bClosed = false;
    int nWidth = 0;    // of the frames given
    int nHeight = 0;
    // Counts in units of the encoder's time base, one per frame; 0 also marks the first frame for
    // the GIF palette.
    int64_t nNextPts = 0;
    std::vector<uint8_t> padded;   // an odd-sized frame with its edge repeated
    PalettedImage paletted;
    uint32_t firstPalette[256] = {};
    bool bLastPaletteFirst = true;   // the previous GIF frame used the first frame's palette

    // Also runs on a half-built writer, as the FFmpeg free functions used here accept null. The
    // file is closed separately, since freeing the format context does not do it; after
    // CloseVideoWriter pb is already null and the step is skipped.
    ~VideoWriter() {
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&codec);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

void VideoWriterDeleter::operator()(VideoWriter* writer) const { delete writer; }

namespace {

constexpr int kMaxSide = 16384;

std::string Extension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "out.d/clip" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

const AVCodec* ChooseEncoder(bool gif, Mp4Codec choice) {
    if (gif) return avcodec_find_encoder(AV_CODEC_ID_GIF);
    // libx264 is an optional part of an FFmpeg build, so without it the choice falls through to
    // the MPEG-4 encoder.
    if (choice == Mp4Codec::kBest) {
        if (const AVCodec* h264 = avcodec_find_encoder_by_name("libx264")) return h264;
    }
    return avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

// Encoder settings: visually lossless for flat graphics, playable anywhere.
void ConfigureEncoder(VideoWriter& w, const AVCodec& encoder, AVRational rate) {
    AVCodecContext* c = w.codec;
    // Rounds up to even, 101 to 102 while 100 stays, because YUV420P stores one colour sample for
    // each 2 x 2 pixels. EvenSized fills the added column and row.
    c->width = w.bGif ? w.nWidth : (w.nWidth + 1) & ~1;
    c->height = w.bGif ? w.nHeight : (w.nHeight + 1) & ~1;
    // One tick is one frame, which is why the timestamps can be a plain frame count.
    c->time_base = av_inv_q(rate);
    c->framerate = rate;
    c->sample_aspect_ratio = AVRational{1, 1};
    if (w.bGif) {
        c->pix_fmt = AV_PIX_FMT_PAL8;
    } else {
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->color_range = AVCOL_RANGE_MPEG;
        c->colorspace = AVCOL_SPC_SMPTE170M;
        // A key frame every two seconds, 60 frames at 30 fps; at 0.1 fps the product truncates to
        // 0, so the minimum of 1 applies.
        c->gop_size = std::max(1, static_cast<int>(av_q2d(rate) * 2));
        if (std::strcmp(encoder.name, "libx264") == 0) {
            av_opt_set(c->priv_data, "preset", "medium", 0);
            av_opt_set(c->priv_data, "crf", "18", 0);
        } else {
            c->flags |= AV_CODEC_FLAG_QSCALE;
            c->global_quality = FF_QP2LAMBDA * 3;
        }
    }
    // Has to be set before the encoder is opened: such a container keeps the stream headers in its
    // own header, not in the packets.
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

bool OpenEncoderAndFile(VideoWriter& w, const AVCodec& encoder, const std::string& path,
                        AVRational rate, std::string& error) {
    w.codec = avcodec_alloc_context3(&encoder);
    w.stream = avformat_new_stream(w.format, nullptr);
    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    if (!w.codec || !w.stream || !w.frame || !w.packet) {
        error = "out of memory";
        return false;
    }
    ConfigureEncoder(w, encoder, rate);
    int rc = avcodec_open2(w.codec, &encoder, nullptr);
    if (rc < 0) {
        error = std::string("cannot start the ") + encoder.name + " encoder: " + AvError(rc);
        return false;
    }
    // Copied after the opening, when the encoder has filled in the headers the container needs.
    avcodec_parameters_from_context(w.stream->codecpar, w.codec);
    // Only a request: writing the header may change the stream's time base, so Encode rescales
    // every packet to the final one.
    w.stream->time_base = w.codec->time_base;
    w.stream->avg_frame_rate = rate;
    w.frame->format = w.codec->pix_fmt;
    w.frame->width = w.codec->width;
    w.frame->height = w.codec->height;
    if (av_frame_get_buffer(w.frame, 0) < 0) {
        error = "out of memory";
        return false;
    }
    rc = avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        error = "cannot write " + path + ": " + AvError(rc);
        return false;
    }
    AVDictionary* options = nullptr;
    // Moves the index to the front of the file when the trailer is written, so that playback can
    // start before the whole file has arrived.
    if (!w.bGif) av_dict_set(&options, "movflags", "+faststart", 0);
    rc = avformat_write_header(w.format, &options);
    av_dict_free(&options);
    if (rc < 0) {
        error = "cannot write " + path + ": " + AvError(rc);
        return false;
    }
    return true;
}

// Sends one frame (null: the end) and writes every packet the encoder has.
bool Encode(VideoWriter& w, const AVFrame* frame, std::string& error) {
    int rc = avcodec_send_frame(w.codec, frame);
    while (rc >= 0) {
        rc = avcodec_receive_packet(w.codec, w.packet);
        // EAGAIN means the encoder wants another frame before it gives more, EOF that it is
        // drained. Both are normal ends, and a frame may yield no packet at all yet.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) break;
        if (w.packet->duration == 0) w.packet->duration = 1;
        av_packet_rescale_ts(w.packet, w.codec->time_base, w.stream->time_base);
        w.packet->stream_index = w.stream->index;
        rc = av_interleaved_write_frame(w.format, w.packet);
    }
    error = "cannot encode a frame: " + AvError(rc);
    return false;
}

// The frame as given, or with its last column and row repeated up to the
// encoder's even size.
const uint8_t* EvenSized(VideoWriter& w, const uint8_t* rgba, int& stride) {
    int width = w.codec->width;
    int height = w.codec->height;
    // GIF frames and even-sized ones need no copy. A 5 x 3 frame becomes 6 x 4: pixel 4 of each
    // row is repeated as pixel 5, and row 2 as row 3.
    if (width == w.nWidth && height == w.nHeight) return rgba;
    size_t row = static_cast<size_t>(width) * 4;
    w.padded.resize(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba + static_cast<size_t>(std::min(y, w.nHeight - 1)) * stride;
        uint8_t* dst = w.padded.data() + row * static_cast<size_t>(y);
        std::memcpy(dst, src, static_cast<size_t>(w.nWidth) * 4);
        if (width > w.nWidth) std::memcpy(dst + w.nWidth * 4, src + (w.nWidth - 1) * 4, 4);
    }
    // The padded rows have their own length, so the caller's stride changes along with the
    // pointer. The buffer is reused by the next frame.
    stride = static_cast<int>(row);
    return w.padded.data();
}

bool FillYuvFrame(VideoWriter& w, const uint8_t* rgba, int stride) {
    rgba = EvenSized(w, rgba, stride);
    int width = w.codec->width;
    int height = w.codec->height;
    w.scaler = sws_getCachedContext(w.scaler, width, height, AV_PIX_FMT_RGBA, width, height,
                                    AV_PIX_FMT_YUV420P,
                                    SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr,
                                    nullptr, nullptr);
    if (!w.scaler) return false;
    // Full-range RGB in, limited-range SMPTE 170M out, to match the range and matrix
    // ConfigureEncoder writes into the stream; if they differed, players would show shifted
    // colours.
    sws_setColorspaceDetails(w.scaler, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             sws_getCoefficients(SWS_CS_SMPTE170M), 0, 0, 1 << 16, 1 << 16);
    const uint8_t* src[4] = {rgba, nullptr, nullptr, nullptr};
    int srcStride[4] = {stride, 0, 0, 0};
    return sws_scale(w.scaler, src, srcStride, 0, height, w.frame->data, w.frame->linesize) ==
           height;
}

// The GIF encoder writes a frame with the first frame's palette as the
// change from the frame before, comparing palette indices. After a frame
// with a palette of its own those indices mean other colours, so that one
// frame is written whole.
void FillPalettedFrame(VideoWriter& w, const uint8_t* rgba, int stride) {
    QuantizeFrame(rgba, w.nWidth, w.nHeight, stride, w.paletted);
    // Row by row, since FFmpeg may pad the frame's lines beyond the image width.
    for (int y = 0; y < w.nHeight; ++y) {
        std::memcpy(w.frame->data[0] + static_cast<size_t>(y) * w.frame->linesize[0],
                    w.paletted.indices.data() + static_cast<size_t>(y) * w.nWidth,
                    static_cast<size_t>(w.nWidth));
    }
    std::memcpy(w.frame->data[1], w.paletted.palette, sizeof(w.paletted.palette));
    if (w.nNextPts == 0) std::memcpy(w.firstPalette, w.paletted.palette, sizeof(w.firstPalette));
    bool first = std::memcmp(w.firstPalette, w.paletted.palette, sizeof(w.firstPalette)) == 0;
    // With palettes A, A, B, A, A, only the fourth frame gets "0": it is back on the first palette
    // right after a frame that was not. The option must be set before the frame is sent.
    const char* flags = first && !w.bLastPaletteFirst ? "0" : "offsetting+transdiff";
    av_opt_set(w.codec->priv_data, "gifflags", flags, 0);
    w.bLastPaletteFirst = first;
}

}  // namespace

bool IsVideoOutputPath(const std::string& path) {
    std::string ext = Extension(path);
    return ext == "mp4" || ext == "gif";
}

VideoWriterPtr OpenVideoWriter(const std::string& path, int width, int height, double fps,
                               std::string& error, Mp4Codec codec) {
    if (!IsVideoOutputPath(path)) {
        error = "cannot write " + path + ": the file name must end in .mp4 or .gif";
        return nullptr;
    }
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        error = "cannot write " + path + ": frame size out of range";
        return nullptr;
    }
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(fps >= 0.1 && fps <= 1000.0)) {
        error = "cannot write " + path + ": frame rate out of range";
        return nullptr;
    }
    av_log_set_level(AV_LOG_ERROR);
    VideoWriterPtr w(new VideoWriter);
    w->bGif = Extension(path) == "gif";
    w->nWidth = width;
    w->nHeight = height;
    const AVCodec* encoder = ChooseEncoder(w->bGif, codec);
    const char* muxer = w->bGif ? "gif" : "mp4";
    if (!encoder) {
        error = std::string("cannot write ") + path + ": this system has no " +
                (w->bGif ? "GIF" : "MP4 video") + " encoder";
        return nullptr;
    }
    if (avformat_alloc_output_context2(&w->format, nullptr, muxer, path.c_str()) < 0) {
        error = std::string("cannot write ") + path + ": this system has no " + muxer + " muxer";
        return nullptr;
    }
    // Turns the rate into a fraction, 29.97 into 2997/100, as time bases are rational. On failure
    // the smart pointer releases what was set up so far.
    if (!OpenEncoderAndFile(*w, *encoder, path, av_d2q(fps, 1001000), error)) return nullptr;
    return w;
}

bool WriteFrame(VideoWriter& w, const uint8_t* rgba, int stride, std::string& error) {
    if (w.bClosed || !rgba || stride < w.nWidth * 4) {
        error = w.bClosed ? "the video is already finished" : "bad frame";
        return false;
    }
    // The encoder may still hold a reference to the previous frame's buffer; this gives the frame
    // a new one in that case, so that filling it does not alter a picture still being encoded.
    if (av_frame_make_writable(w.frame) < 0) {
        error = "out of memory";
        return false;
    }
    if (w.bGif) {
        FillPalettedFrame(w, rgba, stride);
    } else if (!FillYuvFrame(w, rgba, stride)) {
        error = "cannot convert a frame";
        return false;
    }
    w.frame->pts = w.nNextPts++;
    return Encode(w, w.frame, error);
}

bool CloseVideoWriter(VideoWriter& w, std::string& error) {
    if (w.bClosed) return true;
    // Set before the flush, so the end is sent to the encoder once and WriteFrame refuses frames
    // from here on.
    w.bClosed = true;
    // The frames the encoder held back have to reach the file before the trailer, which completes
    // the index.
    if (!Encode(w, nullptr, error)) return false;
    int rc = av_write_trailer(w.format);
    // Closing flushes the last buffered bytes, so a write error can first show up here.
    if (rc >= 0) rc = avio_closep(&w.format->pb);
    if (rc < 0) {
        error = std::string("cannot finish ") + w.format->url + ": " + AvError(rc);
        return false;
    }
    return true;
}

const char* VideoWriterCodecName(const VideoWriter& w) { return w.codec->codec->name; }

}  // namespace mova
