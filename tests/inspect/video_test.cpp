// Video layers: the file looked for under the resource folder and in the
// video folders, and the frame size read through the video module.
#include <gtest/gtest.h>

#include <filesystem>

#include "inspect_fixture.h"
#include "run_inspect.h"

#ifdef MOVA_FFMPEG_VIDEO_PATH
#include "counter_clip.h"
#endif

namespace mova::inspect::test {
namespace {

// The newline before file_name puts that element on a different line from its layer tag, so a test
// can tell which of the two a finding points at.
std::string VideoLayer(int id, const char* file, int width, int height) {
    return "<layer id=\"" + std::to_string(id) + "\"><time>0 4 0 0</time><is_mp4>1</is_mp4>\n<file_name>" +
           file + "</file_name><width>" + std::to_string(width) + "</width><height>" +
           std::to_string(height) + "</height></layer>\n";
}

TEST(InspectVideo, WithoutTheModuleTheSizeIsNotChecked) {
    mova::test::WorkDir dir("inspect-video-none", false);
    WriteDocument(Composition(VideoLayer(1, "clip.mp4", 48, 32)));
    mova::test::WriteFile("doc/clip.mp4", "never decoded");
    InspectOptions options = Options();
    // A path that cannot be loaded forces the case without a module, whatever the build provides.
    options.strVideoModule = "no/such/libVyrVideo.so";
    Inspection inspection;
    ASSERT_TRUE(Inspect(inspection, options));
    EXPECT_FALSE(inspection.videoModule.bLoaded);
    // The missing module costs one finding at info level, not an error. The clip does exist on
    // disk, so its absence must not be reported either.
    ASSERT_EQ(Of(inspection.vecFindings, "video-unchecked").size(), 1u);
    EXPECT_EQ(Of(inspection.vecFindings, "video-unchecked")[0].severity, Severity::kInfo);
    EXPECT_TRUE(Of(inspection.vecFindings, "missing-file").empty());
}

#ifdef MOVA_FFMPEG_VIDEO_PATH
TEST(InspectVideo, FrameSizeOtherThanTheLayersIsReported) {
    mova::test::WorkDir dir("inspect-video-size", false);
    // Only layer 1 disagrees with its clip, 64 against 48 wide. Layer 2 uses the same clip at its
    // true size, and layer 3 names a file that is absent from doc/.
    const std::string xml =
        Composition(VideoLayer(1, "clip.mp4", 64, 32) + VideoLayer(2, "clip.mp4", 48, 32) +
                    VideoLayer(3, "other.mp4", 48, 32));
    WriteDocument(xml);
    std::string error;
    ASSERT_TRUE(mova::ffvideo::WriteCounterClip("doc/clip.mp4", 48, 32, 25, 5, error)) << error;
    // Only in the second video folder, below the resource path as the player joins them.
    std::filesystem::create_directories("videos/doc");
    ASSERT_TRUE(mova::ffvideo::WriteCounterClip("videos/doc/other.mp4", 48, 32, 25, 5, error)) << error;

    InspectOptions options = Options();
    options.strVideoModule = MOVA_FFMPEG_VIDEO_PATH;
    options.strVideoFolder2 = "videos";
    Inspection inspection;
    ASSERT_TRUE(Inspect(inspection, options));
    ASSERT_TRUE(inspection.videoModule.bLoaded);
    // A finding of any other kind fails here, so a missing-file report for other.mp4 would show
    // that the second video folder was not searched.
    for (const Finding& f : inspection.vecFindings) {
        EXPECT_EQ(f.strCode, "video-size") << f.strCode << ": " << f.strReason;
    }
    std::vector<Finding> size = Of(inspection.vecFindings, "video-size");
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].nLayer, 1);
    EXPECT_EQ(size[0].nLine, LineOf(xml, "<file_name>clip.mp4"));
    EXPECT_NE(size[0].strReason.find("48 x 32, the layer 64 x 32"), std::string::npos) << size[0].strReason;
}
#endif

}  // namespace
}  // namespace mova::inspect::test
