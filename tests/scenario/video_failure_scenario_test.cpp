// Video layers when the video module cannot be bound. This process finds no
// video module at all, or one that lacks an entry point (the suite is built
// once for each): binding is tried once, at the first load with video, and
// logs why it failed; the composition then plays on without its video layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents.h"
#include "playback.h"
#include "recorder.h"
#include "scenario.h"

namespace mova::test {
namespace {

// One second: an image layer and a video layer side by side.
constexpr const char* kMixed = R"(<?xml version="1.0" encoding="UTF-8"?>
<composition id="0">
  <width>320</width><height>180</height><time>0 1 0 0</time>
  <children>
    <layer id="1"><parent>0</parent><file_name>logo.png</file_name><pos>10, 20, 0</pos><time>0 1 0 0</time></layer>
    <layer id="2"><parent>0</parent><file_name>clip.mp4</file_name><is_mp4>1</is_mp4>
      <width>64</width><height>36</height><time>0 1 0 0</time></layer>
  </children>
</composition>
)";

std::vector<std::string> BindingFailures() {
    std::vector<std::string> lines;
    for (const std::string& line : Process().dir->LogLines()) {
        if (StartsWith(LogMessage(line), "Video init failed")) lines.push_back(LogMessage(line));
    }
    return lines;
}

int CountStartingWith(const Calls& calls, const std::string& prefix) {
    int n = 0;
    for (const std::string& call : calls) n += StartsWith(call, prefix);
    return n;
}

TEST(VideoModuleFailure, LoggedOnceWhileTheOtherLayersPlayOn) {
    const Exports& m = Process().mova;
    ASSERT_TRUE(Process().bFirstInit);
    WriteFile("mixed.xml", kMixed);
    RecReset();
    EXPECT_TRUE(BindingFailures().empty());   // nothing needs the module before a video layer

    Playback play(m);
    m.PlayFile("mixed.xml");
    Calls all;
    for (uint32_t ms = 0; ms <= 1250; ms += 250) {
        RecClearCalls();
        // The video layer's empty bitmap is all it needs to be ready, so the
        // clock runs.
        EXPECT_TRUE(play.Frame(ms)) << "at " << ms << " ms";
        EXPECT_EQ(m.IsPlayFinished(), ms >= 1000) << "at " << ms << " ms";
        all = all + RecordedCalls();
        const std::string logo = CreatedBy(all, "Vyr_MyBitmapCreate(");
        ASSERT_FALSE(logo.empty());
        // Drawn until a millisecond before its end.
        EXPECT_EQ(CountStartingWith(RecordedCalls(), logo + ".Draw("), ms < 1000 ? 1 : 0) << "at " << ms << " ms";
    }
    const std::string frames = CreatedBy(all, "Vyr_MyBitmapCreateEmpty(64, 36)");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(CountStartingWith(all, frames + "."), 0);   // never filled, never drawn
    EXPECT_EQ(BindingFailures(), std::vector<std::string>{MOVA_VIDEO_FAILURE});

    // An instance, if the module made one, is only asked whether it is free
    // at each load; a module missing an entry point is never used otherwise.
    const Calls asked = MOVA_VIDEO_INSTANCE_MADE ? Calls{"video.HasOpenVideo() -> 0"} : Calls{};
    EXPECT_EQ(CountStartingWith(all, "VyrVideoInstance()"), MOVA_VIDEO_INSTANCE_MADE);
    EXPECT_EQ(VideoCalls(all), asked);

    // Never tried again.
    RecClearCalls();
    m.Reload();
    EXPECT_TRUE(play.Frame(0));
    EXPECT_EQ(VideoCalls(), asked);
    EXPECT_EQ(CountStartingWith(RecordedCalls(), "VyrVideoInstance()"), 0);
    EXPECT_EQ(BindingFailures(), std::vector<std::string>{MOVA_VIDEO_FAILURE});

    m.SetPause(false, 0.0f);
    m.UnLoad();
    EXPECT_EQ(RecLive("*"), 0);
    EXPECT_EQ(RecFaults(), 0);
}

}  // namespace
}  // namespace mova::test
