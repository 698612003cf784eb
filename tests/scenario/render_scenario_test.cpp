// A flat image layer through the exports: its bitmap from the resource
// folder, its draw every frame, its release at unload, and playback held back
// while the host cannot create it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "documents.h"
#include "recorder.h"
#include "scenario.h"

namespace mova::test {
namespace {

const Exports& M() { return Process().mova; }

constexpr const char* kDocument = "scene\\flat.xml";
constexpr const char* kCreateCall = "Vyr_MyBitmapCreate(\"scene\\\\flat\\\\logo.png\")";

// The logo sits in a holder that moves right at 100 px a second (samples at
// 0 and 64 s, so every time below gives an exact position). Its world
// position is the holder's plus its own less its anchor point:
// x = 50 + 100 t + 100 - 16, y = 20 + 60 - 16.
constexpr const char* kFlatDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<composition id="0">
  <width>640</width><height>360</height><time>0 100 0 0</time>
  <children>
    <layer id="1">
      <name>Holder</name><time>0 100 0 0</time><pos>50, 20, 0</pos>
      <keyframes_serial category="pos">
        <frame><time>0</time><data>50, 20, 0</data></frame>
        <frame><time>64</time><data>6450, 20, 0</data></frame>
      </keyframes_serial>
      <children>
        <layer id="2">
          <parent>1</parent><name>Logo</name><file_name>logo.png</file_name><time>0 100 0 0</time>
          <pos>100, 60, 0</pos><anchorpoint>16, 16, 0</anchorpoint><alpha>100</alpha>
        </layer>
      </children>
    </layer>
  </children>
</composition>
)";

int LogoX(float t) { return static_cast<int>(134 + 100 * t); }

// On Windows the library's clock is the system's, not the test's.
#if defined(_WIN32)
constexpr bool kLibraryTakesTestClock = false;
#else
constexpr bool kLibraryTakesTestClock = true;
#endif

std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (int i = 0; i < RecCallCount(); ++i) calls.emplace_back(RecCall(i));
    return calls;
}

std::vector<std::string> Matching(const std::vector<std::string>& calls, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.find(part) != std::string::npos) found.push_back(call);
    }
    return found;
}

// The draws of one render, as "x, y" of each bitmap draw.
std::vector<std::string> RenderedBitmapDraws() {
    RecClearCalls();
    M().MainRender();
    std::vector<std::string> draws;
    for (const std::string& call : Matching(Calls(), ".Draw(")) {
        size_t open = call.find('(');
        size_t second = call.find(", ", call.find(", ", open) + 2);
        draws.push_back(call.substr(open + 1, second - open - 1));
        EXPECT_TRUE(call.ends_with(", 0, 0, 0, 254, 0, 5, 6, null, 1, 0.5, 0.5)")) << call;
    }
    return draws;
}

std::string At(int x, int y) { return std::to_string(x) + ", " + std::to_string(y); }

class FlatLayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(M().MainInit("videos", nullptr));
        std::filesystem::create_directories("scene");
        WriteFile("scene/flat.xml", kFlatDocument);
    }
    void SetUp() override {
        M().UnLoad();
        RecReset();
    }
    void TearDown() override {
        M().SetPause(false, 0.0f);
        M().UnLoad();
        RecReset();
    }
};

TEST_F(FlatLayer, CreatedOnceDrawnEveryFrameAtItsWorldPositionReleasedOnceAtUnload) {
    M().PlayFile(kDocument);
    std::vector<std::string> loopCalls;
    // Held times, so that the positions are exact whatever clock the library reads.
    for (float t : {0.0f, 0.25f, 1.5f, 7.0f, 7.0f}) {
        M().SetPause(true, t);
        RecClearCalls();
        ASSERT_TRUE(M().MainLoop()) << t;
        for (const std::string& call : Calls()) loopCalls.push_back(call);
        EXPECT_EQ(RenderedBitmapDraws(), std::vector<std::string>{At(LogoX(t), 64)}) << t;
    }
    std::vector<std::string> creates = Matching(loopCalls, "Create");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].rfind(std::string(kCreateCall) + " -> bitmap#", 0), 0u) << creates[0];
    EXPECT_EQ(RecCreated("*"), 1);
    EXPECT_EQ(RecReleased("*"), 0);

    M().UnLoad();
    EXPECT_EQ(RecReleased("bitmap"), 1);
    M().UnLoad();
    EXPECT_EQ(RecReleased("bitmap"), 1);
    EXPECT_EQ(RecLive("*"), 0);
    EXPECT_EQ(RecFaults(), 0);
}

TEST_F(FlatLayer, PlaybackWaitsWithoutStartingTheClockWhileTheImageCannotBeCreated) {
    RecFailCreate("Vyr_MyBitmapCreate", 1);
    M().PlayFile(kDocument);
    for (int frame = 0; frame < 3; ++frame) {
        RecClearCalls();
        EXPECT_FALSE(M().MainLoop()) << frame;
        EXPECT_EQ(Matching(Calls(), "Vyr_MyBitmapCreate"),
                  std::vector<std::string>{std::string(kCreateCall) + " -> null"});
        // The loaded composition is still rendered, without the missing layer.
        EXPECT_TRUE(RenderedBitmapDraws().empty());
        RecAdvanceTime(5000);
    }

    // The frame whose resource pass succeeds starts the clock: time 0,
    // however long the wait took.
    RecFailCreate("Vyr_MyBitmapCreate", 0);
    ASSERT_TRUE(M().MainLoop());
    EXPECT_EQ(RenderedBitmapDraws(), std::vector<std::string>{At(LogoX(0), 64)});

    RecAdvanceTime(1500);
    ASSERT_TRUE(M().MainLoop());
    std::vector<std::string> draws = RenderedBitmapDraws();
    ASSERT_EQ(draws.size(), 1u);
    if (kLibraryTakesTestClock) {
        EXPECT_EQ(draws[0], At(LogoX(1.5f), 64));
    }
    EXPECT_EQ(RecCreated("bitmap"), 1);
}

}  // namespace
}  // namespace mova::test
