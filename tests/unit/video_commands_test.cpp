/*
 * Checks how play, pause and seek requests reach the video instance, either at once or through the
 * player's queue. A queued request gets a due tick from the recorder's clock, and PumpCommands
 * later runs what is due and logs it with the tick of the run. The tests therefore set the clock
 * before queueing and again before pumping. They also cover dropped repeat pauses, conversion to
 * milliseconds, the wrap of the 32-bit tick and a player that stops being usable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "recorder.h"
#include "recording_api.h"
#include "video/video_player.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::Contains;
using test::RecordedCalls;
using test::WorkDir;
using Calls = std::vector<std::string>;

// The kind and due tick of a queued command, with an equality that lets whole queues be compared
// in one expectation.
struct Queued {
    int32_t kind;
    uint32_t due;
    bool operator==(const Queued&) const = default;
};

std::vector<Queued> QueueOf(const VideoPlayer& player) {
    std::vector<Queued> out;
    for (const VideoCommand& c : player.queCommands) out.push_back({c.nKind, c.nDueTick});
    return out;
}

// The clock is set first because PumpCommands takes no tick and judges what is due by the current
// time.
void PumpAt(VideoPlayer& player, uint32_t tick) {
    RecSetTime(tick);
    PumpCommands(player);
}

class VideoCommands : public ::testing::Test {
protected:
    void SetUp() override {
        RecReset();
        player = test::ReadyRecordingVideoPlayer();
        RecSetTime(1000);
    }
    void TearDown() override { RecReset(); }

    WorkDir dir{"video-commands"};
    VideoPlayer player;
};

TEST_F(VideoCommands, OnePauseUntilAPlayOrSeekRearmsIt) {
    Pause(player, false);
    Pause(player, false);
    Play(player, false);
    Pause(player, false);
    Pause(player, false);
    Seek(player, 1.0f);
    // Seven requests leave five entries, since the second pause of each pair is dropped. The last
    // is due at 1000 + 4 * 201 = 1804.
    Pause(player, false);
    // Each queued behind the last one, 201 ms apart, from the tick of the first.
    EXPECT_EQ(QueueOf(player), (std::vector<Queued>{{kVideoCommandPause, 1000},
                                                   {kVideoCommandPlay, 1201},
                                                   {kVideoCommandPause, 1402},
                                                   {kVideoCommandSeek, 1603},
                                                   {kVideoCommandPause, 1804}}));
    EXPECT_EQ(RecCallCount(), 0);

    // A second player, because the first still remembers its pause and would drop another one.
    VideoPlayer immediate = test::ReadyRecordingVideoPlayer();
    Pause(immediate, true);
    Pause(immediate, true);
    Play(immediate, true);
    Pause(immediate, true);
    EXPECT_EQ(RecordedCalls(), (Calls{"video.Pause()", "video.Play(1)", "video.Pause()"}));
    EXPECT_TRUE(immediate.queCommands.empty());
}

TEST_F(VideoCommands, CommandsRunInOrderOnceDue) {
    Seek(player, 2.5f);
    Play(player, false);
    EXPECT_EQ(QueueOf(player), (std::vector<Queued>{{kVideoCommandSeek, 1000}, {kVideoCommandPlay, 1201}}));

    PumpAt(player, 1100);
    EXPECT_EQ(RecordedCalls(), Calls{"video.Seek(2500)"});
    // One millisecond before the play is due at 1201, so the count stays at the one seek.
    PumpAt(player, 1200);
    EXPECT_EQ(RecCallCount(), 1);
    PumpAt(player, 1201);
    EXPECT_EQ(RecordedCalls(), (Calls{"video.Seek(2500)", "video.Play(1)"}));
    EXPECT_TRUE(player.queCommands.empty());

    auto lines = dir.LogLines();
    EXPECT_TRUE(Contains(lines, "seek:1100 2.500000"));
    EXPECT_TRUE(Contains(lines, "play:1201"));

    // Into the empty queue again: due at once.
    RecSetTime(5000);
    Pause(player, false);
    PumpAt(player, 5000);
    EXPECT_EQ(RecordedCalls().back(), "video.Pause()");
    EXPECT_TRUE(Contains(dir.LogLines(), "pause:5000"));
}

TEST_F(VideoCommands, SeekPositionIsTruncatedToMilliseconds) {
    struct Case {
        float seconds;
        int milliseconds;
    } cases[] = {
        {2.5f, 2500},
        {0.0009f, 0},
        {0.0305f, 30},
        {-1.5f, -1500},
        {1.0e10f, INT_MIN},   // out of range: defined, never undefined behaviour
        {std::numeric_limits<float>::quiet_NaN(), INT_MIN},
    };
    for (const Case& c : cases) {
        RecClearCalls();
        Seek(player, c.seconds);
        // The clock stays at 1000 and the queue is empty on each round, so the seek is due at
        // once.
        PumpCommands(player);
        EXPECT_EQ(RecordedCalls(), Calls{"video.Seek(" + std::to_string(c.milliseconds) + ")"}) << c.seconds;
    }
}

TEST_F(VideoCommands, DueTicksHoldAcrossTheTickWrap) {
    RecSetTime(0xFFFFFFF0u);
    Seek(player, 1.0f);
    Play(player, false);
    EXPECT_EQ(player.queCommands.back().nDueTick, 185u);   // 0xFFFFFFF0 + 201, wrapped
    // Tick 100 is numerically below the seek's due tick but comes 116 ms after it. A plain
    // comparison of the two values would hold the seek back.
    PumpAt(player, 100);
    EXPECT_EQ(RecordedCalls(), Calls{"video.Seek(1000)"});
    PumpAt(player, 185);
    EXPECT_EQ(RecordedCalls(), (Calls{"video.Seek(1000)", "video.Play(1)"}));
}

TEST_F(VideoCommands, UnusablePlayerQueuesNothingAndCallsNothing) {
    Seek(player, 1.0f);   // queued while usable
    player.bReady = false;
    Play(player, false);
    Seek(player, 2.0f);
    Pause(player, true);
    EXPECT_TRUE(player.bPaused);   // the request is still remembered
    EXPECT_EQ(player.queCommands.size(), 1u);
    // Pumping still empties the queue and logs the seek, but the instance is not called.
    PumpCommands(player);
    EXPECT_TRUE(player.queCommands.empty());
    EXPECT_EQ(RecCallCount(), 0);
    EXPECT_TRUE(Contains(dir.LogLines(), "seek:1000 1.000000"));
}

}  // namespace
}  // namespace mova
