/*
 * Binds a video module through a fake lookup and checks both outcomes: a module with an instance
 * and an empty log, or one log line and a player that refuses work. The failure cases steer the
 * fake with two globals that PartialSymbol reads when a symbol is looked up, so they must be set
 * before BindVideoModule runs. The recorder then shows which calls reached the instance.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recorder.h"
#include "recording_api.h"
#include "video/video_binding.h"
#include "video/video_player.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::Contains;
using test::RecordedCalls;
using test::WorkDir;

// How the fake module differs from the recording one.
const char* g_missingSymbol = nullptr;
bool g_nullInstance = false;

VyrVideoDecoder* NullInstance() { return nullptr; }

platform::ModuleHandle NoModule(const char*) { return nullptr; }

// Tests the missing name first, then swaps in NullInstance for the instance entry point, and
// passes other lookups on to the recording module.
void* PartialSymbol(platform::ModuleHandle module, const char* name) {
    if (g_missingSymbol && std::strcmp(name, g_missingSymbol) == 0) return nullptr;
    if (g_nullInstance && std::strcmp(name, "VyrVideoInstance") == 0) {
        auto fn = &NullInstance;
        void* symbol = nullptr;
        // The bytes are copied because a function pointer has no portable conversion to void*.
        std::memcpy(&symbol, &fn, sizeof(symbol));
        return symbol;
    }
    return test::RecordingVideoLookup().FindSymbol(module, name);
}

class VideoBinding : public ::testing::Test {
protected:
    void SetUp() override { RecReset(); }
    void TearDown() override {
        // The globals outlive the fixture, and the last failure case leaves g_nullInstance set, so
        // a later test would inherit it.
        g_missingSymbol = nullptr;
        g_nullInstance = false;
        RecReset();
    }
    WorkDir dir{"video-binding"};
};

TEST_F(VideoBinding, CreatesTheInstanceAndNeverDestroysIt) {
    VideoModuleApi module;
    EXPECT_TRUE(BindVideoModule(module, test::RecordingVideoLookup()));
    EXPECT_NE(module.hModule, nullptr);
    EXPECT_NE(module.pInstance, nullptr);
    EXPECT_EQ(RecordedCalls(), std::vector<std::string>{"VyrVideoInstance() -> video"});
    EXPECT_TRUE(dir.LogLines().empty());
}

// A failed binding leaves a player that no readiness makes usable: it calls
// nothing on whatever instance there is and answers false throughout.
TEST_F(VideoBinding, FailuresAreLoggedAndLeaveThePlayerUnusable) {
    struct Case {
        const char* what;
        bool noModule;
        const char* missingSymbol;
        bool nullInstance;
        const char* logLine;
    } cases[] = {
        {"no module", true, nullptr, false, "Video init failed: isn't exist VyrVideo.dll!"},
        {"no instance entry point", false, "VyrVideoInstance", false, "Video init failed: isn't exist funtions!"},
        {"no destroy entry point", false, "VyrVideoInstanceDestroy", false,
         "Video init failed: isn't exist funtions!"},
        {"null instance", false, nullptr, true, "Video init failed: isn't exist funtions!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case, so that the single expected log line can't come from
        // an earlier case.
        WorkDir caseDir{"video-binding-case"};
        RecReset();
        g_missingSymbol = c.missingSymbol;
        g_nullInstance = c.nullInstance;
        VideoModuleLookup lookup = test::RecordingVideoLookup();
        lookup.FindSymbol = PartialSymbol;
        if (c.noModule) lookup.LoadModule = NoModule;

        VideoPlayer player;
        EXPECT_FALSE(BindVideoModule(player.module, lookup));
        auto lines = caseDir.LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(test::LogMessage(lines[0]), c.logLine);

        RecClearCalls();
        // Readiness is forced on, so the refusals below can come from the failed binding alone.
        player.bReady = true;
        EXPECT_FALSE(IsUsable(player));
        EXPECT_FALSE(Open(player, "clip.mp4", 1, VideoFolders()));
        Play(player, true);
        Seek(player, 1.0f);
        Pause(player, false);
        EXPECT_TRUE(player.queCommands.empty());
        EXPECT_FALSE(Close(player));
        EXPECT_EQ(RecCallCount(), 0);
    }
}

}  // namespace
}  // namespace mova
