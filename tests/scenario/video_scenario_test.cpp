// Video layers played through the exports with the recording video module:
// what reaches the instance on every frame of a composition with two video
// layers, worked out by hand from the layers' times.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "documents.h"
#include "playback.h"
#include "recorder.h"
#include "scenario.h"

namespace mova::test {
namespace {

const Exports& M() { return Process().mova; }

// Four seconds. Layer 1 plays a.mp4 flat from 0 to 1.5. Layer 2, in 3D,
// comes in at 2 for a second and plays b.mp4 from 0.5 s into the video, so
// it pre-rolls from 1.5 (in time minus offset) and seeks first.
constexpr const char* kTwoVideos = R"(<?xml version="1.0" encoding="UTF-8"?>
<composition id="0">
  <width>320</width><height>180</height><time>0 4 0 0</time>
  <children>
    <layer id="1"><parent>0</parent><file_name>a.mp4</file_name><is_mp4>1</is_mp4>
      <width>64</width><height>36</height><time>0 1.5 0 0</time></layer>
    <layer id="2"><parent>0</parent><file_name>b.mp4</file_name><is_mp4>1</is_mp4><is_3d>1</is_3d>
      <width>64</width><height>36</height><time>2 1 0.5 0</time></layer>
  </children>
</composition>
)";

// No layers: playing it leaves the composition time at 0, which the first
// video sync of the next document sees (no load resets that time).
constexpr const char* kBlank = R"(<composition id="0"><time>0 1 0 0</time></composition>)";

// a.mp4 is found nowhere and goes to the instance under its layer's name;
// b.mp4 lies in the second video folder, which is searched first.
const std::string kOpenA = R"(video.Open("two\\a.mp4", 0) -> 1)";
const std::string kOpenB = R"(video.Open("clips\\two\\b.mp4", 0) -> 1)";
const std::string kPlay = "video.Play(1)";
const std::string kPause = "video.Pause()";
const std::string kClose = "video.Close()";

// One frame copied into a layer's bitmap.
Calls Upload(const std::string& bitmap) {
    return {"video.HasOpenVideo() -> 1", "video.SkipFrame() -> 0", "video.LockFrame() -> frame",
            "frame.GetData() -> 1 64x36", bitmap + ".CopyPixels(0, 0, 64, 36, ptr)", "video.UnlockFrame()"};
}

struct FrameCalls {
    uint32_t ms;
    Calls calls;
};

// The same file name on either system: a name with backslashes on Linux,
// the folders it names on Windows.
void WriteVideoFile(const std::string& windowsPath) {
    std::string slashed = windowsPath;
    for (char& c : slashed) c = c == '\\' ? '/' : c;
    std::filesystem::create_directories(std::filesystem::path(slashed).parent_path());
    WriteFile(slashed, "video");
    WriteFile(windowsPath, "video");
}

class VideoScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WriteFile("two.xml", kTwoVideos);
        WriteFile("blank.xml", kBlank);
        WriteVideoFile("clips\\two\\b.mp4");
    }
    void SetUp() override {
        M().SetPause(false, 0.0f);
        M().UnLoad();
        RecReset();
        ASSERT_TRUE(M().MainInit(nullptr, "clips"));
        M().PlayFile("blank.xml");
        ASSERT_TRUE(play.Frame(0));
        RecVideoSetFrame(1, 64, 36, 0);
        logLinesBefore = Process().dir->LogLines().size();
    }
    void TearDown() override {
        M().SetPause(false, 0.0f);
        M().UnLoad();
        RecReset();
        M().MainInit("videos", nullptr);
    }

    // Plays `frames` in order; each frame's video calls must be the expected ones.
    void Expect(const std::vector<FrameCalls>& frames) {
        for (const FrameCalls& f : frames) {
            RecClearCalls();
            EXPECT_TRUE(play.Frame(f.ms)) << "at " << f.ms << " ms";
            EXPECT_EQ(VideoCalls(), f.calls) << "at " << f.ms << " ms";
        }
    }

    // The play, pause and seek lines written since the test began.
    std::vector<std::string> VideoLogLines() const {
        std::vector<std::string> lines;
        auto all = Process().dir->LogLines();
        for (size_t i = logLinesBefore; i < all.size(); ++i) {
            std::string message = LogMessage(all[i]);
            if (StartsWith(message, "play:") || StartsWith(message, "pause:") || StartsWith(message, "seek")) {
                lines.push_back(message);
            }
        }
        return lines;
    }

    Playback play{M()};
    size_t logLinesBefore = 0;
};

// The layers' frame bitmaps, in the order the resource walk made them.
std::vector<std::string> VideoBitmaps() {
    std::vector<std::string> bitmaps;
    const std::string made = "Vyr_MyBitmapCreateEmpty(64, 36) -> ";
    for (const std::string& call : RecordedCalls()) {
        if (StartsWith(call, made)) bitmaps.push_back(call.substr(made.size()));
    }
    return bitmaps;
}

// The tick a queued command ran at, as its log line shows it: the driven
// clock's on Linux, the system's on Windows.
std::string TickAt(uint32_t ms) {
#if defined(_WIN32)
    (void)ms;
    return "-?\\d+";
#else
    return std::to_string(Playback::kFirstTick + ms);
#endif
}

void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& patterns) {
    ASSERT_EQ(lines.size(), patterns.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << lines[i] << " vs " << patterns[i];
    }
}

// Video sync runs in the resource pass and sees the previous frame's time;
// the upload runs in the render and sees this frame's. A layer is drawn
// from a millisecond before its start to a millisecond before its end.
TEST_F(VideoScenario, TwoVideoLayersPlayFromStartToEnd) {
    M().PlayFile("two.xml");
    RecClearCalls();
    ASSERT_TRUE(play.Frame(0));
    const std::vector<std::string> bitmaps = VideoBitmaps();
    ASSERT_EQ(bitmaps.size(), 2u);
    const std::string& a = bitmaps[0];
    const std::string& b = bitmaps[1];
    // The load asks whether the instance is free; layer 1 is in its range at
    // once (its pre-roll would start at -0.5) and opens.
    EXPECT_EQ(VideoCalls(), (Calls{"video.HasOpenVideo() -> 0", kOpenA} + Upload(a)));
    Expect({
        {250, Calls{kPlay} + Upload(a)},   // queued, due at once
        {500, Calls{kPlay} + Upload(a)},   // from now on sent on every frame
        {750, Calls{kPlay} + Upload(a)},
        {1000, Calls{kPlay} + Upload(a)},
        {1250, Calls{kPlay} + Upload(a)},
        {1500, {kPlay}},   // 1.5 ends layer 1: no longer drawn
        {1750, {kPlay}},   // sync still sees 1.5, inside the range; layer 2 waits for the player
        // Layer 1 is past its range; layer 2 pre-rolls: opened, paused, sought.
        {2000, Calls{kClose, kOpenB, kPause, "video.Seek(500)"} + Upload(b)},
        {2250, Calls{kPlay} + Upload(b)},
        {2500, Calls{kPlay} + Upload(b)},
        {2750, Calls{kPlay} + Upload(b)},
        {3000, {kPlay}},
        {3250, {kPlay}},
        {3500, {kClose}},
        {3750, {}},
        {4000, {}},
        {4250, {kPause}},   // at the end: one pause for both layers
        {4500, {}},
    });
    EXPECT_TRUE(M().IsPlayFinished());
    ExpectLines(VideoLogLines(), {"play:" + TickAt(250), "seek1 0\\.500", "seek:" + TickAt(2000) + " 0\\.500000",
                                  "play:" + TickAt(2250), "pause:" + TickAt(4250)});

    RecClearCalls();
    M().UnLoad();
    EXPECT_EQ(VideoCalls(), Calls{});   // nothing was open to close
    EXPECT_EQ(RecLive("*"), 0);
    EXPECT_EQ(RecFaults(), 0);
}

TEST_F(VideoScenario, RestartClosesTheVideoAndPlaysTheLayersFromTheirStart) {
    M().PlayFile("two.xml");
    for (uint32_t ms = 0; ms <= 2250; ms += 250) ASSERT_TRUE(play.Frame(ms));   // layer 2 playing
    const std::string a = VideoBitmaps().at(0);
    size_t linesBefore = VideoLogLines().size();

    M().Restart();
    play.ClockRestartsAt(2500);
    Expect({
        {0, {kPlay, kClose}},   // layer 2 still in its range, then the restart closes it
        {250, Calls{kOpenA} + Upload(a)},
        {500, Calls{kPlay} + Upload(a)},   // queued again: the layer's play flag was cleared
    });
    auto lines = VideoLogLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(linesBefore));
    ExpectLines(lines, {"play:" + TickAt(3000)});
}

}  // namespace
}  // namespace mova::test
