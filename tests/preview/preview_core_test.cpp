// The previewer's own logic: its command line, what it reads of a
// composition, the run it plans, where frames go, the contact sheet and the
// capture of the library's log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "composition_info.h"
#include "contact_sheet.h"
#include "debug_capture.h"
#include "frame_sink.h"
#include "options.h"
#include "png_io.h"
#include "run_plan.h"

namespace mova::preview {
namespace {

namespace fs = std::filesystem;
using test::ReadPng;

// A fresh folder that the test runs in.
struct InTempDir {
    // Members are initialised before the constructor's body runs, so this holds the folder from
    // before the change. The current folder belongs to the whole process: two of these must be
    // nested, not overlapped or used from several threads.
    fs::path previous = fs::current_path();
    fs::path path;
    explicit InTempDir(const std::string& name) {
        path = fs::temp_directory_path() / ("mova_preview_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        fs::current_path(path);
    }
    ~InTempDir() {
        // The order matters: the process steps out first, because some systems refuse to delete a
        // folder that is in use as the current one.
        fs::current_path(previous);
        fs::remove_all(path);
    }
};

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Takes args by value so that it can put the program name first and hand out writable pointers
// into its own strings. They are valid until it returns, and argv is filled after the insert
// because that may move the strings.
bool Parse(std::vector<std::string> args, Options& out, std::string& error) {
    args.insert(args.begin(), "mova-preview");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

// Options are accepted both as "--fps=24" and as "--from 1.5". The colour is read as two hex
// digits each for red, green, blue and alpha, so #10203080 ends in an alpha of 0x80.
TEST(PreviewOptions, CommandLines) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"a.xml", "-o", "f/%04d.png", "--fps=24", "--from", "1.5", "--to", "3", "--scale", "0.5",
                       "--background", "#10203080", "--sheet", "s.png", "--sheet-frames", "6"},
                      o, error))
        << error;
    EXPECT_EQ(o.strComposition, "a.xml");
    EXPECT_EQ(o.strOutput, "f/%04d.png");
    EXPECT_EQ(o.strSheet, "s.png");
    EXPECT_EQ(o.fFps, 24);
    EXPECT_EQ(o.fFrom, 1.5);
    EXPECT_EQ(o.fTo, 3);
    EXPECT_EQ(o.fScale, 0.5);
    EXPECT_EQ(o.nSheetFrames, 6);
    EXPECT_EQ((std::vector<int>{o.background.r, o.background.g, o.background.b, o.background.a}),
              (std::vector<int>{0x10, 0x20, 0x30, 0x80}));
    EXPECT_EQ(o.strVideoFolder1, "");
    // The same option twice fills the first folder and then the second; a third one is refused in
    // the table below.
    ASSERT_TRUE(Parse({"a.xml", "--window", "--video-folder", "one", "--video-folder=two"}, o, error)) << error;
    EXPECT_EQ(o.strVideoFolder1, "one");
    EXPECT_EQ(o.strVideoFolder2, "two");

    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    const Bad bad[] = {
        {{}, "no composition"},
        {{"a.xml"}, "nothing to do"},
        {{"a.xml", "b.xml", "--window"}, "one composition"},
        {{"a.xml", "-o"}, "-o needs a value"},
        {{"a.xml", "-o", "x.png", "--fps", "fast"}, "--fps needs a number"},
        {{"a.xml", "-o", "x.png", "--fps", "0"}, "--fps must be above 0"},
        {{"a.xml", "-o", "x.png", "--from", "2", "--to", "1"}, "--to must be later"},
        {{"a.xml", "-o", "x.png", "--background", "pink"}, "--background takes"},
        {{"a.xml", "-o", "x.png", "--sheet-frames", "2.5"}, "whole number"},
        {{"a.xml", "--loud"}, "unknown option '--loud'"},
        {{"a.xml", "--window", "--video-folder", "a", "--video-folder", "b", "--video-folder", "c"}, "twice at most"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(Parse(b.args, o, error));
        // Looks for a part of the message, so the wording around it may change without breaking
        // the test.
        EXPECT_NE(error.find(b.error), std::string::npos) << "got: " << error;
    }
}

// A pattern has exactly one number, %d or zero-padded like %04d, and %% stands for a plain percent
// sign. The width is a minimum: 12345 under %04d keeps its five digits. Other forms, a second
// number or none at all have to return false.
TEST(PreviewOptions, FramePatterns) {
    struct Case {
        const char* pattern;
        int index;
        const char* want;   // null: not a pattern
    };
    const Case cases[] = {
        {"frames/%04d.png", 7, "frames/0007.png"}, {"f%d.png", 12, "f12.png"},   {"100%%/%02d.png", 3, "100%/03.png"},
        {"f%04d.png", 12345, "f12345.png"},        {"f.png", 0, nullptr},         {"%d/%d.png", 0, nullptr},
        {"f%s.png", 0, nullptr},                    {"f%4d.png", 0, nullptr},      {"f%0d.png", 0, nullptr},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(FormatFramePath(c.pattern, c.index, out), c.want != nullptr) << c.pattern;
        if (c.want) {
            EXPECT_EQ(out, c.want);
        }
    }
}

// Only the root's own elements count, not the layer's width of 5. Of two widths the later wins, a
// time with a single number counts as none, and blanks before a number are skipped. When one size
// is missing the result is NoSize, but the one that was found is still reported, with -1 for the
// other.
TEST(PreviewComposition, ReadsSizeAndLengthAsTheLibraryWould) {
    InTempDir dir("info");
    struct Case {
        const char* text;
        InfoResult result;
        int width, height;
        bool hasTime;
        double duration;
    };
    const Case cases[] = {
        {"<comp id=\"0\"><width>1280</width><height>720</height><time>0 12.5 0 0</time>"
         "<children><layer><width>5</width><time>1 2 0 0</time></layer></children></comp>",
         InfoResult::Read, 1280, 720, true, 12.5},
        {"<comp id=\"0\"><width>64</width><height>48</height></comp>", InfoResult::Read, 64, 48, false, 0},
        {"<comp id=\"0\"><width>64</width><height>48</height><time>3</time></comp>", InfoResult::Read, 64, 48, false, 0},
        {"<comp id=\"0\"><width>64</width><width>32</width><height> 48</height></comp>", InfoResult::Read, 32, 48, false, 0},
        {"<comp id=\"0\"><width>64</width></comp>", InfoResult::NoSize, 64, -1, false, 0},
        // Without an "id" the library reads nothing of the root, its size neither.
        {"<comp><width>64</width><height>48</height></comp>", InfoResult::NoSize, -1, -1, false, 0},
        {"not xml at all", InfoResult::NotXml, -1, -1, false, 0},
        {"", InfoResult::NotXml, -1, -1, false, 0},
    };
    for (const Case& c : cases) {
        WriteFile("c.xml", c.text);
        // Made anew for each case, so the -1 expected for an unread size can't be left over from
        // the case before.
        CompositionInfo info;
        std::string error;
        EXPECT_EQ(ReadCompositionInfo("c.xml", info, error), c.result) << c.text;
        EXPECT_EQ(info.nWidth, c.width) << c.text;
        EXPECT_EQ(info.nHeight, c.height) << c.text;
        EXPECT_EQ(info.bHasTime, c.hasTime) << c.text;
        if (c.hasTime) {
            EXPECT_FLOAT_EQ(static_cast<float>(info.fDuration), static_cast<float>(c.duration));
        }
    }
    CompositionInfo info;
    std::string error;
    // A file that isn't there is told apart from one that is there but empty, which the table
    // expects as NotXml.
    EXPECT_EQ(ReadCompositionInfo("missing.xml", info, error), InfoResult::Unreadable);
    EXPECT_NE(error.find("missing.xml"), std::string::npos);
}

// Frames are length times rate: (1.5 - 0.5) * 24 = 24. A "to" of -1 stands for no end given. An
// end past the composition is cut back to its length, while a start past it still gives one frame.
// At scale 0.01 the size would be 0.64 x 0.48, and each side is held at 1 pixel at least.
TEST(PreviewPlan, FramesTimesAndNotes) {
    struct Case {
        bool hasTime;
        double duration, from, to, fps, scale;
        int width, height, frames;
        double planTo;
        const char* note;   // "" for none
    };
    const Case cases[] = {
        {true, 2.0, 0, -1, 30, 1, 64, 48, 60, 2.0, ""},
        {true, 2.0, 0.5, 1.5, 24, 0.5, 32, 24, 24, 1.5, ""},
        {false, 0, 0, -1, 10, 1, 64, 48, 100, kDefaultLength, "no \"time\" element"},
        {false, 0, 0, 3, 10, 1, 64, 48, 30, 3.0, ""},
        {true, 2.0, 0, 5, 30, 1, 64, 48, 60, 2.0, "--to 5.000 shortened"},
        {true, 2.0, 3, -1, 30, 1, 64, 48, 1, 3.0, "rendering that one frame"},
        {true, 1.0, 0, -1, 30, 0.01, 1, 1, 30, 1.0, ""},
    };
    for (const Case& c : cases) {
        Options o;
        o.fFrom = c.from;
        o.fTo = c.to;
        o.fFps = c.fps;
        o.fScale = c.scale;
        CompositionInfo info{64, 48, c.duration, c.hasTime};
        RunPlan plan = PlanRun(o, info);
        EXPECT_EQ(plan.nWidth, c.width);
        EXPECT_EQ(plan.nHeight, c.height);
        EXPECT_EQ(plan.nFrames, c.frames) << "from " << c.from << " to " << c.to;
        EXPECT_DOUBLE_EQ(plan.fTo, c.planTo);
        std::string notes;
        for (const std::string& n : plan.notes) notes += n + "\n";
        // An empty note is a demand too: the plan must then have nothing to say.
        if (*c.note) {
            EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
        } else {
            EXPECT_EQ(notes, "");
        }
    }
    // Whole milliseconds, nearest: 1/30 s is 33 ms, 2/30 s 67 ms.
    RunPlan plan;
    plan.fFrom = 1.0;
    EXPECT_EQ(FrameMilliseconds(plan, 30, 0), 1000u);
    EXPECT_EQ(FrameMilliseconds(plan, 30, 1), 1033u);
    // Rounded from the frame's own time and not added up from rounded steps: 1000 + 2 * 33 would
    // give 1066, and the error would grow with each frame.
    EXPECT_EQ(FrameMilliseconds(plan, 30, 2), 1067u);
}

TEST(PreviewSink, FramePatternWritesNumberedPngs) {
    InTempDir dir("sink");
    std::string error;
    // Only the fresh folder exists here, so the sink has to make out/frames itself. It also counts
    // the frames, from 0: Write is given pixels but no index.
    auto sink = OpenFrameSink("out/frames/%03d.png", 2, 1, 30, true, error);
    ASSERT_TRUE(sink) << error;
    EXPECT_FALSE(sink->Still());
    // Two pixels in one row: opaque red and half-transparent blue. The exact comparison below
    // shows that neither colour nor alpha is altered on the way to the file.
    const uint8_t first[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    const uint8_t second[8] = {0, 255, 0, 255, 0, 0, 0, 0};
    ASSERT_TRUE(sink->Write(first, error)) << error;
    ASSERT_TRUE(sink->Write(second, error)) << error;
    ASSERT_TRUE(sink->Finish(error));
    int w = 0, h = 0;
    EXPECT_EQ(ReadPng("out/frames/000.png", w, h), std::vector<uint8_t>(first, first + 8));
    EXPECT_EQ(ReadPng("out/frames/001.png", w, h), std::vector<uint8_t>(second, second + 8));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);

    // Opaque output has no alpha channel to write.
    auto still = OpenFrameSink("still.png", 2, 1, 30, false, error);
    ASSERT_TRUE(still && still->Still()) << error;
    ASSERT_TRUE(still->Write(first, error));
    std::vector<uint8_t> opaque = ReadPng("still.png", w, h);
    ASSERT_EQ(opaque.size(), 8u);
    // Byte 7 is the second pixel's alpha. It went in as 128 and reads back as 255, because the
    // sink was opened without alpha.
    EXPECT_EQ(opaque[7], 255);
}

// The refusal has to come from OpenFrameSink itself, before any frame is rendered. For a pattern
// the message names the first file it would have written, number 0000.
TEST(PreviewSink, OutputsItCannotWriteAreRefusedUpFront) {
    InTempDir dir("sink_errors");
    WriteFile("a_file", "x");
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"a_file/frames/%04d.png", "cannot write 'a_file/frames/0000.png'"},
        {"frames/%s.png", "no frame pattern"},
        {"frames/out.bmp", "must end in .png"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OpenFrameSink(c.path, 4, 4, 30, false, error)) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(PreviewSheet, LayoutTimesAndTiles) {
    // Twelve frames make 4 columns by 3 rows, and 1280 x 720 shrinks to 320 x 180, the proportions
    // kept. The small frames after it keep their 64 x 48: tiles are shrunk to fit but not
    // enlarged.
    SheetLayout big = PlanSheet(12, 1280, 720);
    EXPECT_EQ((std::vector<int>{big.nColumns, big.nRows, big.nTileWidth, big.nTileHeight}),
              (std::vector<int>{4, 3, 320, 180}));
    SheetLayout small = PlanSheet(3, 64, 48);
    EXPECT_EQ((std::vector<int>{small.nColumns, small.nRows, small.nTileWidth, small.nTileHeight}),
              (std::vector<int>{3, 1, 64, 48}));
    // Five picks over frames 0 to 59 fall at 0, 14.75, 29.5, 44.25 and 59, taken to the nearest
    // frame. With more tiles than frames each frame appears once, without repeats.
    EXPECT_EQ(SheetFrames(5, 60), (std::vector<int>{0, 15, 30, 44, 59}));
    EXPECT_EQ(SheetFrames(12, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SheetFrames(1, 60), (std::vector<int>{0}));

    // A frame twice the tile size, red on the left, see-through blue on the right.
    ContactSheet sheet(PlanSheet(2, 8, 4));
    std::vector<uint8_t> frame(8 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = frame.data() + (y * 8 + x) * 4;
            p[0] = x < 4 ? 255 : 0;
            p[2] = x < 4 ? 0 : 255;
            p[3] = x < 4 ? 255 : 0;
        }
    }
    sheet.Place(1, frame.data(), 8, 4, 1.5);
    int ox = 0, oy = 0;
    sheet.TileOrigin(1, ox, oy);
    // Takes coordinates on the whole sheet, not in the tile, so each row is the sheet's width in
    // pixels and callers add the tile's origin.
    auto at = [&](int x, int y) {
        const uint8_t* p = sheet.Pixels().data() + (static_cast<size_t>(y) * sheet.Layout().nWidth + x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(ox, oy), (std::vector<int>{255, 0, 0}));
    // The right half is blue with alpha 0. The sheet's grey of 32 has to show there; blue would
    // mean that alpha was ignored.
    EXPECT_EQ(at(ox + 7, oy + 3), (std::vector<int>{32, 32, 32})) << "transparent shows the sheet";
    bool labelled = false;
    // The frame is 4 rows high, so the search starts 4 rows below it. One pixel brighter than 100,
    // against the sheet's 32, is enough to show that something was written.
    for (int y = oy + 8; y < oy + 8 + 16; ++y) {
        for (int x = ox; x < ox + 40; ++x) labelled = labelled || at(x, y)[0] > 100;
    }
    EXPECT_TRUE(labelled) << "the time is written under the tile";
}

TEST(PreviewLog, CapturesOnlyThisRunsLinesAndCleansUpItsFolder) {
    InTempDir dir("log");
    {
        // Creates the debug folder under the current one. The braces around it matter: the folder
        // is taken away when the capture is destroyed, which has to happen before the check that
        // follows.
        DebugCapture log;
        ASSERT_TRUE(fs::is_directory("debug"));
        WriteFile("debug/Mova_2024_1_2.log", "[1:2:3]Mova Load failed!\n");
        EXPECT_EQ(log.NewLines(), (std::vector<std::string>{"[1:2:3]Mova Load failed!"}));
        // Each line is handed out once: a second call without new log text has nothing to return.
        EXPECT_TRUE(log.NewLines().empty());
    }
    EXPECT_FALSE(fs::exists("debug")) << "the folder it made goes again";

    fs::create_directory("debug");
    // Written before the capture starts, so this line belongs to an earlier run and must not show
    // up in what the capture returns.
    WriteFile("debug/old.log", "[0:0:0]yesterday\n");
    {
        DebugCapture log;
        // Appends to the old file, so the capture has to remember how far the file went at its
        // start and not just which files there were. The temporary stream is closed by the end of
        // the statement, before NewLines reads.
        std::ofstream("debug/old.log", std::ios::app) << "[1:0:0]today\n";
        EXPECT_EQ(log.NewLines(), (std::vector<std::string>{"[1:0:0]today"}));
    }
    EXPECT_TRUE(fs::exists("debug/old.log")) << "a folder the user made stays";
}

}  // namespace
}  // namespace mova::preview
