// Rendered frames to a video file: MP4 (H.264 when the system's libavcodec
// can encode it, MPEG-4 part 2 otherwise) or an animated GIF, chosen by the
// path's extension.
//
// Frames are RGBA (bytes R, G, B, A, rows top to bottom); alpha is not
// written, the colour channels are taken as they are. MP4 frames of odd
// width or height are padded by one column or row repeating the edge, as
// 4:2:0 video needs even sizes. GIF frames get a palette of their own, exact
// for frames of at most 256 colours (flat graphics), median cut otherwise.
//
// Opening a writer turns FFmpeg's own messages below errors off for the
// process: a command-line tool speaks for itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mova {

struct VideoWriter;
struct VideoWriterDeleter {
    void operator()(VideoWriter* writer) const;
};
// Destroying a writer that was not closed frees it and leaves the file
// unfinished.
using VideoWriterPtr = std::unique_ptr<VideoWriter, VideoWriterDeleter>;

enum class Mp4Codec {
    kBest,    // H.264 when available, else MPEG-4 part 2
    kMpeg4,   // MPEG-4 part 2 in any case
};

// True for the paths OpenVideoWriter accepts: ".mp4" and ".gif", any case.
bool IsVideoOutputPath(const std::string& path);

// Creates `path` for frames of `width` x `height` at `fps` frames per second.
// Null with a message in `error` for an unknown extension, a size or rate out
// of range, a missing encoder or a file that cannot be written.
VideoWriterPtr OpenVideoWriter(const std::string& path, int width, int height, double fps,
                               std::string& error, Mp4Codec codec = Mp4Codec::kBest);

// Appends one frame; `stride` is the distance between rows in bytes.
bool WriteFrame(VideoWriter& writer, const uint8_t* rgba, int stride, std::string& error);

// Encodes what is left and finishes the file. The writer takes no more frames.
bool CloseVideoWriter(VideoWriter& writer, std::string& error);

// The encoder in use: "libx264", "mpeg4" or "gif".
const char* VideoWriterCodecName(const VideoWriter& writer);

}  // namespace mova
