// Golden frames of an author's composition: what check.txt holds and
// refuses, and --save-check then --check as a CI job runs them: an unchanged
// document passes, a layer moved by two pixels fails with a difference image.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "check_manifest.h"
#include "png_io.h"
#include "run_tool.h"

namespace mova::preview {
namespace {

namespace fs = std::filesystem;

// Formats the manifest, parses the text and formats the result again. Comparing the two texts
// covers what the format holds at once; the times themselves can't be compared exactly, as the
// text keeps them to three decimals.
TEST(CheckManifest, ReadsBackWhatItWrites) {
    CheckManifest m;
    m.strTool = ToolName();
    m.strComposition = "examples/flat/flat.xml";
    m.nWidth = 256;
    m.nHeight = 144;
    m.fScale = 0.5;
    m.fFps = 29.97;
    m.fFrom = 0.25;
    m.background = {0x10, 0x20, 0x30, 0x80};
    m.strVideoFolder1 = "video files";
    // A frame's time is the start plus index / fps: frame 7 is at 0.25 + 7 / 29.97 = 0.48357 s,
    // which the text holds as 0.484.
    m.vecFrames = {{0, 0.25}, {7, 0.25 + 7 / 29.97}, {59, 0.25 + 59 / 29.97}};
    const std::string text = FormatManifest(m);
    EXPECT_NE(text.find("fps 29.97\n"), std::string::npos) << text;
    EXPECT_NE(text.find("background #10203080\n"), std::string::npos) << text;
    EXPECT_NE(text.find("frame 7 0.484\n"), std::string::npos) << text;

    CheckManifest back;
    std::string error;
    ASSERT_TRUE(ParseManifest(text, back, error)) << error << "\n" << text;
    EXPECT_EQ(FormatManifest(back), text);
    // Exact on purpose: the rate has to come through the text as the same double, since frame
    // times are worked out from it.
    EXPECT_EQ(back.fFps, 29.97);
    EXPECT_EQ(back.strVideoFolder1, "video files");
    ASSERT_EQ(back.vecFrames.size(), 3u);
    EXPECT_EQ(back.vecFrames[2].nIndex, 59);
}

TEST(CheckManifest, RefusesWhatItDidNotWrite) {
    const std::string head = "size 64x48\nfps 10\n";
    struct Bad {
        std::string text;
        const char* error;
    };
    const Bad bad[] = {
        {head + "colour red\nframe 1 0.100\n", "line 3: 'colour' is no setting"},
        {head + "frame 1 0.200\n", "line 3: frame 1 is at 0.1 s"},
        {head + "frame 2 0.200\nframe 1 0.100\n", "line 4: frames come in ascending order"},
        {head + "frame 1 0.100\nfps 20\n", "line 4: the settings come before the frames"},
        {head + "frame one 0.1\n", "line 3: a frame is 'frame INDEX SECONDS'"},
        {"size 64x48\nfps 0\n", "line 2: fps is out of range"},
        {"size 64 by 48\n", "line 1: the size is WIDTHxHEIGHT"},
        {head, "has no frames"},
        {"fps 10\nframe 1 0.100\n", "has no size"},
    };
    for (const Bad& b : bad) {
        CheckManifest m;
        std::string error;
        EXPECT_FALSE(ParseManifest(b.text, m, error)) << b.text;
        EXPECT_NE(error.find(b.error), std::string::npos) << b.text << "\nsaid: " << error;
    }
}

// A setting the command line leaves out comes from the manifest (scale 0.5), one given with the
// same value is accepted (fps 25, white as 255), and one given with another value is refused with
// the option's name and the kept value.
TEST(CheckManifest, KeptSettingsWinAndOthersConflict) {
    CheckManifest m;
    m.fFps = 25;
    m.fScale = 0.5;
    m.background = {255, 255, 255, 255};
    auto parse = [](std::vector<std::string> args, Options& o) {
        args.insert(args.begin(), "mova-preview");
        std::vector<char*> argv;
        // The pointers go into the strings of args, so the program name has to be inserted before
        // this loop: a later insert could move the strings and leave argv dangling.
        for (std::string& a : args) argv.push_back(a.data());
        std::string error;
        EXPECT_TRUE(ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
    };
    Options o;
    std::string error;
    parse({"a.xml", "--check", "dir", "--fps", "25", "--background", "white"}, o);
    ASSERT_TRUE(TakeCheckSettings(m, o, error)) << error;
    EXPECT_EQ(o.fScale, 0.5);
    EXPECT_EQ(o.background.r, 255);
    parse({"a.xml", "--check", "dir", "--scale", "1"}, o);
    EXPECT_FALSE(TakeCheckSettings(m, o, error));
    EXPECT_NE(error.find("--scale differs from the check's setting (scale 0.5)"), std::string::npos) << error;
}

// The tool run in a fresh folder holding a copy of the flat example.
struct Workspace {
    // The process id keeps test processes that run side by side apart. Two Workspaces in one
    // process would share the folder, so one has to be gone before the next is made.
    fs::path path = fs::temp_directory_path() / ("mova_preview_golden_" + std::to_string(::getpid()));
    Workspace() {
        fs::remove_all(path);
        fs::create_directories(path);
        fs::copy(fs::path(MOVA_SOURCE_DIR) / "examples" / "flat", path / "flat", fs::copy_options::recursive);
    }
    ~Workspace() { fs::remove_all(path); }
    // Tests pass paths relative to this folder, such as "golden", and look for the results under
    // path.
    test::ToolRun Run(const std::vector<std::string>& args) const { return test::RunTool(path.string(), args); }
};

// Binary mode keeps line ends as they are on disk. A file that can't be opened gives an empty
// string, so a search in it finds nothing.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes the first match only. False when the text isn't there, so that a test stops when the
// example's wording has changed and doesn't go on with an unedited document.
bool Replace(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return true;
}

// Counts pixels of pure red, whatever their alpha. An image that can't be read has no pixels and
// counts 0, so asking for more than 0 also asks that the file exists.
size_t RedPixels(const fs::path& png) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = test::ReadPng(png.string(), w, h);
    size_t red = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) red += rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
    return red;
}

// At 10 fps the flat example's 2 s are 20 frames; five of them are kept, at
// 0, 0.5, 1.0, 1.4 and 1.9 s. The sparkle shows from 0.5 s for a second.
TEST(GoldenFrames, UnchangedPassesAndAMovedLayerFails) {
    Workspace w;
    const std::string doc = "flat/flat.xml";
    // Five frames spread evenly over 0 to 19 fall at 0, 4.75, 9.5, 14.25 and 19, kept as frames 0,
    // 5, 10, 14 and 19.
    test::ToolRun save = w.Run({doc, "--fps", "10", "--sheet-frames", "5", "--save-check", "golden"});
    ASSERT_EQ(save.nExit, 0) << save.strErr;
    EXPECT_NE(save.strOut.find("5 golden frames: golden"), std::string::npos) << save.strOut;
    const std::string manifest = ReadText(w.path / "golden" / "check.txt");
    for (const char* line : {"size 256x144\n", "fps 10\n", "background #000000ff\n", "frame 0 0.000\n",
                             "frame 5 0.500\n", "frame 14 1.400\n", "frame 19 1.900\n"}) {
        EXPECT_NE(manifest.find(line), std::string::npos) << line << " in\n" << manifest;
    }
    EXPECT_TRUE(fs::exists(w.path / "golden" / "0014.png"));

    // Runs without --fps: the 10 kept in check.txt has to fill in, or the frame indices would
    // stand for other times.
    test::ToolRun same = w.Run({doc, "--check", "golden"});
    EXPECT_EQ(same.nExit, 0) << same.strOut << same.strErr;
    EXPECT_NE(same.strOut.find("frame 10 at 1.000 s: ok"), std::string::npos) << same.strOut;
    EXPECT_NE(same.strOut.find("check golden: all 5 frames match"), std::string::npos) << same.strOut;
    EXPECT_FALSE(fs::exists(w.path / "golden" / "diff"));

    // The moved layer is on screen from 0.5 s to 1.5 s, so frames 5, 10 and 14 change while 0 and
    // 19, outside that second, still match: 3 of 5.
    ASSERT_TRUE(Replace(w.path / doc, "<pos>200, 30, 0</pos>", "<pos>202, 30, 0</pos>"));
    test::ToolRun moved = w.Run({doc, "--check", "golden", "--fps", "10"});
    // Status 1 means that the check ran and found differences; 2 is kept for checks that can't
    // run, as the next test shows.
    EXPECT_EQ(moved.nExit, 1) << moved.strOut << moved.strErr;
    for (const char* line : {"frame 0 at 0.000 s: ok", "frame 19 at 1.900 s: ok",
                             "frame 10 at 1.000 s: differs: ", "; difference image golden/diff/0010.png",
                             "check golden: 3 of 5 frames differ"}) {
        EXPECT_NE(moved.strOut.find(test::NativePath(line)), std::string::npos) << line << " in\n" << moved.strOut;
    }
    for (const char* name : {"0005.png", "0010.png", "0014.png"}) {
        EXPECT_GT(RedPixels(w.path / "golden" / "diff" / name), 0u) << name;
    }
    EXPECT_FALSE(fs::exists(w.path / "golden" / "diff" / "0000.png"));

    // Put back, the layer passes again and the old difference images go.
    ASSERT_TRUE(Replace(w.path / doc, "<pos>202, 30, 0</pos>", "<pos>200, 30, 0</pos>"));
    EXPECT_EQ(w.Run({doc, "--check", "golden"}).nExit, 0);
    EXPECT_FALSE(fs::exists(w.path / "golden" / "diff"));

    // Kept again with fewer frames, the folder holds only those.
    ASSERT_EQ(w.Run({doc, "--fps", "10", "--sheet-frames", "2", "--save-check", "golden"}).nExit, 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(w.path / "golden")) names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no set order, so the names are sorted before they are
    // compared; digits come before the c of check.txt.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0000.png", "0019.png", "check.txt"}));
}

TEST(GoldenFrames, UsageErrorsAndUnreadableFoldersExitTwo) {
    Workspace w;
    const std::string doc = "flat/flat.xml";
    ASSERT_EQ(w.Run({doc, "--fps", "10", "--sheet-frames", "2", "--save-check", "golden"}).nExit, 0);
    fs::create_directories(w.path / "bad");
    // Without an fps line the default rate applies: the expected message puts frame 3 at 0.1 s,
    // which is 3 / 30. The temporary stream closes at the end of the statement, so the text is on
    // disk before the tool runs.
    std::ofstream(w.path / "bad" / "check.txt") << "size 256x144\nframe 3 0.200\n";
    // Copied while golden is whole, then robbed of one image: the manifest in lost still lists
    // frame 19, and golden stays usable for the other cases.
    fs::copy(w.path / "golden", w.path / "lost", fs::copy_options::recursive);
    fs::remove(w.path / "lost" / "0019.png");
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{doc, "--check", "golden", "--fps", "25"}, "--fps differs from the check's setting (fps 10)"},
        {{doc, "--check", "golden", "-o", "f/%04d.png"}, "not with -o"},
        {{doc, "--check", "golden", "--save-check", "again"}, "not with --save-check"},
        {{doc, "--check", "golden", "--window"}, "not with --window"},
        {{doc, "--check", "nowhere"}, "cannot read 'nowhere/check.txt'"},
        {{doc, "--check", "bad"}, "'bad/check.txt' line 2: frame 3 is at 0.1 s"},
        {{doc, "--check", "lost"}, "cannot read 'lost/0019.png'"},
    };
    for (const Case& c : cases) {
        test::ToolRun run = w.Run(c.args);
        EXPECT_EQ(run.nExit, 2) << c.error << "\n" << run.strErr;
        EXPECT_NE(run.strErr.find(test::NativePath(c.error)), std::string::npos) << c.error << " in\n" << run.strErr;
    }
}

}  // namespace
}  // namespace mova::preview
