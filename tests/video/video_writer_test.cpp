// The MP4 / GIF writer: files read back through libavformat have the frames
// written, in order, at the size asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "counter_clip.h"
#include "gif_palette.h"
#include "video_test.h"
#include "video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace mova::test {
namespace {

// One round trip: what to write and which decoder must be found on reading. The Gif case passes
// kBest and still expects "gif", so there the file's extension decides, not the codec.
struct WriterCase {
    const char* name;
    const char* file;
    Mp4Codec codec;
    const char* decoder;   // null: H.264 when the system encodes it, MPEG-4 otherwise
};

class VideoWriterRoundTrip : public ::testing::TestWithParam<WriterCase> {};

// Frame i must show the counter i, so lost, repeated and swapped frames all fail here, not just a
// wrong total.
TEST_P(VideoWriterRoundTrip, FramesReadBackInOrder) {
    const WriterCase& c = GetParam();
    ScratchDir dir("mova_video_writer");
    std::string path = dir.File(c.file);
    std::string error;
    ASSERT_TRUE(ffvideo::WriteCounterClip(path, 64, 48, 25, 12, error, c.codec)) << error;

    ReadBackVideo video;
    ASSERT_TRUE(ReadBack(path, video));
    // The lookup is by encoder name (libx264) but the result is compared with a decoder name
    // (h264), because ReadBack reports the decoder. Asking libavcodec at run time lets the test
    // pass on systems with and without that encoder.
    std::string decoder = c.decoder ? c.decoder
                          : avcodec_find_encoder_by_name("libx264") ? "h264"
                                                                    : "mpeg4";
    EXPECT_EQ(video.strCodec, decoder);
    EXPECT_EQ(video.nWidth, 64);
    EXPECT_EQ(video.nHeight, 48);
    EXPECT_EQ(video.nPackets, 12);
    // Stops the test on a wrong count, since the loop below indexes twelve frames unchecked.
    ASSERT_EQ(video.frames.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ffvideo::ReadCounterFrame(video.frames[i].data(), 64, 48, 64 * 4), i);
    }
}

// The upper-case "clip.MP4" also checks that the extension is matched whatever its case.
INSTANTIATE_TEST_SUITE_P(Formats, VideoWriterRoundTrip,
                         ::testing::Values(WriterCase{"Mp4", "clip.mp4", Mp4Codec::kBest, nullptr},
                                           WriterCase{"Mpeg4", "clip.MP4", Mp4Codec::kMpeg4, "mpeg4"},
                                           WriterCase{"Gif", "clip.gif", Mp4Codec::kBest, "gif"}),
                         [](const ::testing::TestParamInfo<WriterCase>& param) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return param.param.name;
                         });

// Flat graphics keep their exact colours in a GIF; a frame of more than 256
// colours comes back close.
TEST(VideoWriter, GifColours) {
    constexpr int kW = 64, kH = 64;
    std::vector<uint8_t> flat(kW * kH * 4), rich(kW * kH * 4);
    ffvideo::DrawCounterFrame(7, kW, kH, flat.data());
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &rich[(y * kW + x) * 4];
            // Red takes 64 values across and green 64 values down, so all 4096 pixels differ in
            // colour, far more than the 256 a GIF palette can hold. Blue falls from 255 at the
            // left to 129 at the right.
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = static_cast<uint8_t>(255 - x * 2);
            p[3] = 255;
        }
    }
    ScratchDir dir("mova_video_writer");
    std::string path = dir.File("colours.gif");
    std::string error;
    VideoWriterPtr writer = OpenVideoWriter(path, kW, kH, 10, error);
    ASSERT_TRUE(writer) << error;
    // With a flat frame on each side of the rich one, the last comparison shows that a frame with
    // a full palette does not disturb the exact colours of the frame after it.
    for (const auto* frame : {&flat, &rich, &flat}) {
        ASSERT_TRUE(WriteFrame(*writer, frame->data(), kW * 4, error)) << error;
    }
    ASSERT_TRUE(CloseVideoWriter(*writer, error)) << error;

    ReadBackVideo video;
    ASSERT_TRUE(ReadBack(path, video));
    ASSERT_EQ(video.frames.size(), 3u);
    EXPECT_TRUE(video.frames[0] == flat);
    EXPECT_TRUE(video.frames[2] == flat);
    // Keeps the largest difference of any single channel, so one badly mapped colour fails the
    // test where an average would hide it.
    int worst = 0;
    for (size_t i = 0; i < rich.size(); ++i) {
        worst = std::max(worst, std::abs(int{video.frames[1][i]} - int{rich[i]}));
    }
    EXPECT_LE(worst, 12);

    PalettedImage again;
    // Quantizes the same picture directly: with 4096 colours to choose from, the palette must be
    // filled completely.
    QuantizeFrame(rich.data(), kW, kH, kW * 4, again);
    EXPECT_EQ(again.nColours, 256);
}

// Each odd side grows by one pixel to the next even number: 65 x 49 is read back as 66 x 50.
TEST(VideoWriter, PadsOddSizesForMp4) {
    ScratchDir dir("mova_video_writer");
    std::string path = dir.File("odd.mp4");
    std::string error;
    ASSERT_TRUE(ffvideo::WriteCounterClip(path, 65, 49, 30, 3, error)) << error;
    ReadBackVideo video;
    ASSERT_TRUE(ReadBack(path, video));
    EXPECT_EQ(video.nWidth, 66);
    EXPECT_EQ(video.nHeight, 50);
    EXPECT_EQ(video.frames.size(), 3u);
}

TEST(VideoWriter, ReportsWhatItCannotWrite) {
    ScratchDir dir("mova_video_writer");
    // Each row has one thing wrong and is otherwise valid, so the expected message can only come
    // from that fault.
    struct Case {
        std::string path;
        int width, height;
        double fps;
        const char* message;
    } cases[] = {
        {dir.File("out.avi"), 64, 48, 25, "must end in .mp4 or .gif"},
        {dir.File("out"), 64, 48, 25, "must end in .mp4 or .gif"},
        {dir.File("no/such/folder/out.mp4"), 64, 48, 25, "cannot write"},
        {dir.File("out.gif"), 0, 48, 25, "frame size out of range"},
        {dir.File("out.mp4"), 64, 48, 0, "frame rate out of range"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OpenVideoWriter(c.path, c.width, c.height, c.fps, error)) << c.path;
        // Looks for a part of the message only, leaving the writer free to add details such as the
        // path.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << ": " << error;
    }

    std::string error;
    VideoWriterPtr writer = OpenVideoWriter(dir.File("closed.mp4"), 64, 48, 25, error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(CloseVideoWriter(*writer, error)) << error;
    // The buffer has the right size for the frame, so the refusal comes from the writer being
    // closed already.
    std::vector<uint8_t> frame(64 * 48 * 4);
    EXPECT_FALSE(WriteFrame(*writer, frame.data(), 64 * 4, error));
}

}  // namespace
}  // namespace mova::test
