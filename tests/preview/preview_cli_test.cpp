// mova-preview as a user meets it: exit statuses and messages for what it
// cannot do, and a working folder left as it was found.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "png_io.h"
#include "run_tool.h"

namespace mova::test {
namespace {

namespace fs = std::filesystem;

// A fresh working folder per test, named by process id and removed at the end of the test.
// Anything left under that name is cleared first, so earlier output can't satisfy a check.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("mova_preview_cli_" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
};

// One second of an empty 64 x 48 composition. It is valid, so a case that uses it fails because of
// its options or its output path, not because of the document.
const char* const kSmall = "<comp id=\"0\"><width>64</width><height>48</height><time>0 1 0 0</time></comp>";

// Status 2 stands for a command line that can't be used, 1 for a run that was started and failed.
// Each text listed for a case has to appear in the error output.
TEST(PreviewCommandLine, FailuresSayWhatAndExitNonZero) {
    Folder f;
    f.Write("small.xml", kSmall);
    f.Write("broken.xml", "this is no composition");
    // A plain file where a folder is needed: no folder can be made below it, so writing to
    // a_file/f/ has to fail.
    f.Write("a_file", "x");
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::vector<std::string> stderrHas;
    };
    const Case cases[] = {
        {{}, 2, {"no composition", "--help"}},
        {{"small.xml", "--fps", "fast"}, 2, {"--fps needs a number"}},
        {{"missing.xml", "-o", "f/%04d.png"}, 1, {"cannot open 'missing.xml'"}},
        {{"small.xml", "-o", "a_file/f/%04d.png"}, 1, {"cannot write 'a_file/f/0000.png'"}},
        // The library's own verdict, with the lines of its log.
        {{"broken.xml", "-o", "f/%04d.png"}, 1, {"the library refused 'broken.xml'", "Mova Load failed!"}},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool(f.path.string(), c.args);
        std::string args;
        for (const std::string& a : c.args) args += a + " ";
        EXPECT_EQ(run.nExit, c.exit) << args << "\n" << run.strErr;
        for (const std::string& text : c.stderrHas) {
            EXPECT_NE(run.strErr.find(text), std::string::npos) << args << ": no '" << text << "' in\n" << run.strErr;
        }
        EXPECT_FALSE(fs::exists(f.path / "debug")) << args << ": the log folder it made is gone";
    }
}

// The counterpart of the check above: a debug folder that existed before the run has to outlive
// it, even when the run fails, and the log lines written there are still reported.
TEST(PreviewCommandLine, KeepsALogFolderThatWasThere) {
    Folder f;
    f.Write("broken.xml", "this is no composition");
    fs::create_directory(f.path / "debug");
    ToolRun run = RunTool(f.path.string(), {"broken.xml", "-o", "still.png"});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.strErr.find("Mova Load failed!"), std::string::npos) << run.strErr;
    EXPECT_TRUE(fs::is_directory(f.path / "debug"));
}

// A 10 x 10 white square whose position grows by 100 pixels a second in x
// and y (a time product), over black.
const char* const kMoving =
    "<comp id=\"0\"><width>120</width><height>120</height><time>0 1 0 0</time><children>"
    "<layer id=\"1\"><parent>0</parent><file_name>square.png</file_name><width>10</width><height>10</height>"
    "<time>0 1 0 0</time><pos>0, 0, 0</pos><anchorpoint>0, 0, 0</anchorpoint><scale>100, 100, 100</scale>"
    "<alpha>100</alpha><keyframes_serial category=\"pos\"><expression>time*100</expression>"
    "</keyframes_serial></layer></children></comp>";

// Pixels are four bytes each, row after row: in a frame 120 wide, (30, 30) starts at byte (30 *
// 120 + 30) * 4 = 14520. x and y have to lie inside the frame. The limit of 200 leaves room for
// small rounding in the colours.
bool WhiteAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

TEST(PreviewCommandLine, FrameKShowsTimeFromPlusKOverFps) {
    Folder f;
    f.Write("moving.xml", kMoving);
    fs::create_directory(f.path / "moving");
    // The layer's file is looked up in a folder named after the document, moving/ for moving.xml.
    // 10 x 10 pixels of 4 bytes are 400 bytes, all 255: opaque white.
    ASSERT_TRUE(WritePng((f.path / "moving" / "square.png").string(), 10, 10, std::vector<uint8_t>(400, 255)));

    ToolRun all = RunTool(f.path.string(), {"moving.xml", "--fps", "10", "-o", "all/%02d.png"});
    ASSERT_EQ(all.nExit, 0) << all.strErr;
    EXPECT_NE(all.strOut.find("10 frames, 0.000 s to 0.900 s at 10 fps"), std::string::npos) << all.strOut;
    // Single digits only, since the file name is put together as "0" plus k.
    for (int k : {0, 3, 9}) {
        int w = 0, h = 0;
        std::vector<uint8_t> frame = ReadPng((f.path / "all" / ("0" + std::to_string(k) + ".png")).string(), w, h);
        ASSERT_EQ(w, 120);
        // At k / 10 s the square's corner is at (10 k, 10 k).
        EXPECT_TRUE(WhiteAt(frame, w, 10 * k, 10 * k)) << "frame " << k;
        // The square covers 10 k to 10 k + 9, both included: 90 to 99 for frame 9, well inside the
        // 120 pixels.
        EXPECT_TRUE(WhiteAt(frame, w, 10 * k + 9, 10 * k + 9)) << "frame " << k;
        // In frame 0 the square touches the left edge, and the pixel before it would be at x = -1.
        if (k > 0) {
            EXPECT_FALSE(WhiteAt(frame, w, 10 * k - 1, 10 * k)) << "frame " << k;
        }
        EXPECT_FALSE(WhiteAt(frame, w, 10 * k + 10, 10 * k + 9)) << "frame " << k;
    }

    // Starting later shows the same frames, and the run is the same every time.
    ToolRun later = RunTool(f.path.string(), {"moving.xml", "--fps", "10", "--from", "0.3", "-o", "later/%02d.png"});
    ASSERT_EQ(later.nExit, 0) << later.strErr;
    int w = 0, h = 0;
    // Frame 0 of a run from 0.3 s and frame 3 of a run from 0 both show 0.3 s, so their pixels
    // have to be equal byte for byte.
    EXPECT_EQ(ReadPng((f.path / "later" / "00.png").string(), w, h),
              ReadPng((f.path / "all" / "03.png").string(), w, h));
    ToolRun again = RunTool(f.path.string(), {"moving.xml", "--fps", "10", "-o", "again/%02d.png"});
    ASSERT_EQ(again.nExit, 0) << again.strErr;
    EXPECT_EQ(ReadPng((f.path / "again" / "09.png").string(), w, h),
              ReadPng((f.path / "all" / "09.png").string(), w, h));
}

#ifdef MOVA_PREVIEW_VIDEO
// Returns the first n bytes, or fewer when the file is shorter; the cut to gcount drops the
// unfilled zeros. A file that can't be opened gives an empty string.
std::string Head(const fs::path& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string head(n, '\0');
    in.read(head.data(), static_cast<std::streamsize>(n));
    return head.substr(0, static_cast<size_t>(in.gcount()));
}

TEST(PreviewCommandLine, WritesMp4AndGif) {
    Folder f;
    f.Write("moving.xml", kMoving);
    fs::create_directory(f.path / "moving");
    ASSERT_TRUE(WritePng((f.path / "moving" / "square.png").string(), 10, 10, std::vector<uint8_t>(400, 255)));
    for (const char* out : {"video/out.mp4", "video/out.gif"}) {
        ToolRun run = RunTool(f.path.string(), {"moving.xml", "--fps", "10", "-o", out});
        ASSERT_EQ(run.nExit, 0) << out << "\n" << run.strErr;
        EXPECT_NE(run.strOut.find(std::string("10 written: ") + out), std::string::npos) << run.strOut;
    }
    // An MP4 file opens with a box whose first four bytes are its size and whose next four are its
    // type, hence the skip.
    EXPECT_EQ(Head(f.path / "video" / "out.mp4", 8).substr(4), "ftyp");
    EXPECT_EQ(Head(f.path / "video" / "out.gif", 6), "GIF89a");

    f.Write("a_file", "x");
    ToolRun bad = RunTool(f.path.string(), {"moving.xml", "-o", "a_file/out.mp4"});
    EXPECT_EQ(bad.nExit, 1);
    EXPECT_NE(bad.strErr.find("cannot write 'a_file/out.mp4'"), std::string::npos) << bad.strErr;
}
#endif

// The document is written without its square.png, so the run has to fail and name the path it
// looked for instead of rendering a frame with the layer absent.
TEST(PreviewCommandLine, MissingLayerFilesAreNamed) {
    Folder f;
    f.Write("moving.xml", kMoving);
    ToolRun run = RunTool(f.path.string(), {"moving.xml", "-o", "still.png"});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.strErr.find(NativePath("moving/square.png")), std::string::npos) << run.strErr;
}

// Help was asked for, so it goes to standard output with status 0, where a missing composition
// ends with 2.
TEST(PreviewCommandLine, HelpListsTheOptions) {
    Folder f;
    ToolRun run = RunTool(f.path.string(), {"--help"});
    EXPECT_EQ(run.nExit, 0);
    for (const char* option : {"-o", "--sheet", "--fps", "--from", "--to", "--scale", "--background", "--window",
                             "--save-check", "--check"}) {
        EXPECT_NE(run.strOut.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace mova::test
