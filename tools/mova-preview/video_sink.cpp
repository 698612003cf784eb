/*
 * Adapts the video writer to the FrameSink interface: OpenVideoSink opens the writer and hands it
 * to a sink that owns it, Write passes frames on, and Finish closes the file.
 */
#include "video_sink.h"

#include "video_writer.h"

namespace mova::preview {
namespace {

class VideoSink final : public FrameSink {
public:
    // The stride is that of tightly packed RGBA rows, four bytes a pixel: 640 wide gives 2560.
    VideoSink(VideoWriterPtr writer, int width) : writer_(std::move(writer)), stride_(width * 4) {}

    bool Write(const uint8_t* rgba, std::string& error) override {
        return WriteFrame(*writer_, rgba, stride_, error);
    }
    bool Finish(std::string& error) override { return CloseVideoWriter(*writer_, error); }
    bool Still() const override { return false; }

private:
    VideoWriterPtr writer_;
    int stride_;
};

}  // namespace

std::unique_ptr<FrameSink> OpenVideoSink(const std::string& path, int width, int height, double fps,
                                         std::string& error) {
    VideoWriterPtr writer = OpenVideoWriter(path, width, height, fps, error);
    if (!writer) return nullptr;
    return std::make_unique<VideoSink>(std::move(writer), width);
}

}  // namespace mova::preview
