// Chosen frames of every example against the images kept in golden/; and
// that the comparison is strict enough: a layer one pixel off, the wrong
// blend or swapped depths do not pass it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "png_io.h"
#include "render_support.h"

namespace mova::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = MOVA_SOURCE_DIR;

struct Shot {
    const char* example;
    int frame;   // at 25 frames per second
};

// Frames where something changes: the card sliding in and the sparkle's
// window (flat), the camera passing the layers (camera3d), the video, the
// loops and the camera (showcase).
const Shot kShots[] = {
    {"flat", 0},      {"flat", 13},     {"flat", 25},     {"flat", 38},
    {"camera3d", 0},  {"camera3d", 25}, {"camera3d", 33}, {"camera3d", 49},
    {"showcase", 13}, {"showcase", 38}, {"showcase", 63}, {"showcase", 88},
};

std::string ShotName(const std::string& example, int frame) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%03d.png", example.c_str(), frame);
    return name;
}

fs::path GoldenPath(const std::string& example, int frame) {
    return kSource / "tests" / "render" / "golden" / ShotName(example, frame);
}

fs::path CompositionOf(const fs::path& folder, const std::string& example) {
    return folder / example / (example + ".xml");
}

Image ReadImage(const fs::path& path) {
    Image image;
    image.rgba = ReadPng(path.string(), image.nWidth, image.nHeight);
    return image;
}

// Without a video module (the Windows build has none) the showcase's video
// layer stays empty. Its rectangle, 112 x 64 pixels at (16, 104), is then
// blanked in both images, so that the rest of the frame is still compared.
#if defined(MOVA_RENDER_WITHOUT_VIDEO)
constexpr bool kVideoMasked = true;
#else
constexpr bool kVideoMasked = false;
#endif

void MaskVideo(const std::string& example, Image& image) {
    if (!kVideoMasked || example != "showcase") return;
    for (int y = 104; y < 168 && y < image.nHeight; ++y) {
        for (int x = 16; x < 128 && x < image.nWidth; ++x) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.nWidth + x) * 4];
            p[0] = p[1] = p[2] = 0, p[3] = 255;
        }
    }
}

ImageDifference CompareShots(const std::string& example, Image expected, Image actual) {
    MaskVideo(example, expected);
    MaskVideo(example, actual);
    return CompareImages(expected, actual);
}

TEST(GoldenImages, ExamplesRenderAsKept) {
    const bool update = std::getenv("MOVA_UPDATE_GOLDENS") != nullptr;
    if (kVideoMasked) std::printf("no video module: the showcase's video layer is masked in every comparison\n");
    TempFolder folder("golden");
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(ShotName(shot.example, shot.frame));
        Image actual;
        std::string error;
        ASSERT_TRUE(RenderFrame(CompositionOf(kSource / "examples", shot.example), shot.frame, folder.path, actual,
                                error))
            << error;
        const fs::path golden = GoldenPath(shot.example, shot.frame);
        if (update) {
            ASSERT_TRUE(WritePng(golden.string(), actual.nWidth, actual.nHeight, actual.rgba));
            std::printf("wrote %s\n", golden.string().c_str());
            continue;
        }
        Image expected = ReadImage(golden);
        ASSERT_FALSE(expected.rgba.empty()) << "no " << golden << " (scripts/update-goldens writes it)";
        ImageDifference d = CompareShots(shot.example, expected, actual);
        if (!Matches(d, expected)) {
            fs::create_directories(MOVA_RENDER_OUT_DIR);
            fs::path kept = fs::path(MOVA_RENDER_OUT_DIR) / ShotName(shot.example, shot.frame);
            WritePng(kept.string(), actual.nWidth, actual.nHeight, actual.rgba);
            ADD_FAILURE() << Describe(d) << "; the frame rendered now is " << kept;
        }
    }
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `text` with each of `edits` (old, new) made once; false when an old text
// is not there.
bool Edit(std::string& text, const std::vector<std::pair<std::string, std::string>>& edits) {
    for (const auto& [from, to] : edits) {
        size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
    }
    return true;
}

TEST(GoldenImages, ChangesOfTheDrawingFailThem) {
    if (std::getenv("MOVA_UPDATE_GOLDENS")) GTEST_SKIP() << "the goldens are being rewritten";
    TempFolder folder("changed");
    fs::copy(kSource / "examples" / "showcase", folder.path / "showcase", fs::copy_options::recursive);
    const fs::path composition = CompositionOf(folder.path, "showcase");
    const std::string original = ReadText(composition);
    const int frame = 63;
    const Image expected = ReadImage(GoldenPath("showcase", frame));
    ASSERT_FALSE(expected.rgba.empty());

    struct Change {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        bool bShows;
    };
    const Change changes[] = {
        {"the title one pixel to the right", {{"<pos>80, 20, 0</pos>", "<pos>81, 20, 0</pos>"}}, true},
        {"the glow blended normally", {{"<blending_mode>5220</blending_mode>", "<blending_mode>5219</blending_mode>"}},
         true},
        {"the front and middle cards' depths swapped",
         {{"<pos>190, 96, 150</pos>", "<pos>190, 96, 0</pos>"}, {"<pos>150, 110, 0</pos>", "<pos>150, 110, 150</pos>"}},
         true},
        // The control: the document unchanged passes.
        {"nothing", {}, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        std::string text = original;
        ASSERT_TRUE(Edit(text, c.edits));
        std::ofstream(composition, std::ios::binary | std::ios::trunc) << text;
        Image actual;
        std::string error;
        ASSERT_TRUE(RenderFrame(composition, frame, folder.path, actual, error)) << error;
        ImageDifference d = CompareShots("showcase", expected, actual);
        EXPECT_EQ(Matches(d, expected), !c.bShows) << Describe(d);
    }
}

}  // namespace
}  // namespace mova::test
