// mova-preview as a user meets it: exit statuses and messages for what it
// cannot do, and a working folder left as it was found.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "run_tool.h"

namespace mova::test {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("mova_preview_cli_" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
};

const char* const kSmall = "<comp id=\"0\"><width>64</width><height>48</height><time>0 1 0 0</time></comp>";

TEST(PreviewCommandLine, FailuresSayWhatAndExitNonZero) {
    Folder f;
    f.Write("small.xml", kSmall);
    f.Write("broken.xml", "this is no composition");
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

TEST(PreviewCommandLine, KeepsALogFolderThatWasThere) {
    Folder f;
    f.Write("broken.xml", "this is no composition");
    fs::create_directory(f.path / "debug");
    ToolRun run = RunTool(f.path.string(), {"broken.xml", "-o", "still.png"});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.strErr.find("Mova Load failed!"), std::string::npos) << run.strErr;
    EXPECT_TRUE(fs::is_directory(f.path / "debug"));
}

TEST(PreviewCommandLine, HelpListsTheOptions) {
    Folder f;
    ToolRun run = RunTool(f.path.string(), {"--help"});
    EXPECT_EQ(run.nExit, 0);
    for (const char* option : {"-o", "--sheet", "--fps", "--from", "--to", "--scale", "--background", "--window"}) {
        EXPECT_NE(run.strOut.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace mova::test
