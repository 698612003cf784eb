// A video layer through the whole chain: the library, the FFmpeg video module
// and the GL host, as mova-preview runs them. The counter clip's frames say
// their index in their pixels, so the frame on screen tells which video
// frame the layer showed.
#include <gtest/gtest.h>

#include <fstream>

#include "counter_clip.h"
#include "render_support.h"

namespace mova::test {
namespace {

namespace fs = std::filesystem;

constexpr int kClipWidth = 112, kClipHeight = 64, kLeft = 20, kTop = 30;

std::string VideoDocument(int layerWidth) {
    return "<comp id=\"0\"><width>200</width><height>120</height><time>0 3 0 0</time><children>"
           "<layer id=\"1\"><parent>0</parent><file_name>clip.mp4</file_name><is_mp4>1</is_mp4>"
           "<width>" + std::to_string(layerWidth) + "</width><height>" + std::to_string(kClipHeight) +
           "</height><time>0 3 0 0</time><pos>" + std::to_string(kLeft) + ", " + std::to_string(kTop) +
           ", 0</pos><anchorpoint>0, 0, 0</anchorpoint><scale>100, 100, 100</scale><alpha>100</alpha>"
           "</layer></children></comp>";
}

const uint8_t* At(const Image& image, int x, int y) {
    return image.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.nWidth) + x) * 4;
}

bool Black(const Image& image, int x, int y) {
    const uint8_t* p = At(image, x, y);
    return p[0] < 8 && p[1] < 8 && p[2] < 8;
}

struct VideoFolder : TempFolder {
    VideoFolder() : TempFolder("video") {
        fs::create_directories(path / "video");
        std::string error;
        ok = ffvideo::WriteCounterClip((path / "video" / "clip.mp4").string(), kClipWidth, kClipHeight, 25, 75, error);
        EXPECT_TRUE(ok) << error;
    }
    bool ok = false;
};

TEST(VideoLayer, ShowsTheClipsFrameForTheTime) {
    VideoFolder folder;
    ASSERT_TRUE(folder.ok);
    std::ofstream(folder.path / "video.xml") << VideoDocument(kClipWidth);
    for (int frame : {10, 40}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Image shot;
        std::string error;
        ASSERT_TRUE(RenderFrame("video.xml", frame, folder.path, shot, error)) << error;
        // The play is queued on the loop after the opening one, so the video
        // runs a frame behind the composition at most.
        int index = ffvideo::ReadCounterFrame(At(shot, kLeft, kTop), kClipWidth, kClipHeight, shot.nWidth * 4);
        EXPECT_GE(index, frame - 2);
        EXPECT_LE(index, frame);
        // Unscaled, its top-left corner at the layer's position, nothing around it.
        for (int x = kLeft; x < kLeft + kClipWidth; x += 7) EXPECT_TRUE(Black(shot, x, kTop - 1)) << x;
        for (int y = kTop; y < kTop + kClipHeight; y += 7) {
            EXPECT_TRUE(Black(shot, kLeft - 1, y)) << y;
            EXPECT_TRUE(Black(shot, kLeft + kClipWidth, y)) << y;
        }
    }
}

TEST(VideoLayer, AClipOfAnotherSizeNeverShows) {
    VideoFolder folder;
    ASSERT_TRUE(folder.ok);
    std::ofstream(folder.path / "video.xml") << VideoDocument(kClipWidth - 2);
    Image shot;
    std::string error;
    ASSERT_TRUE(RenderFrame("video.xml", 10, folder.path, shot, error)) << error;
    for (int y = 0; y < shot.nHeight; ++y) {
        for (int x = 0; x < shot.nWidth; ++x) ASSERT_TRUE(Black(shot, x, y)) << x << ", " << y;
    }
}

}  // namespace
}  // namespace mova::test
