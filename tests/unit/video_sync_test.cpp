#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recorder.h"
#include "recording_api.h"
#include "video/video_sync.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::Contains;
using test::RecordedCalls;
using test::WorkDir;
using Calls = std::vector<std::string>;

// A video layer as a load leaves it: its time window is fixed from the "time"
// element the way video layers get theirs (from the in time, never before 0).
std::unique_ptr<Node> VideoLayer(int32_t id, float in, float duration, float offset, const char* file) {
    auto node = std::make_unique<Node>();
    node->nId = id;
    node->bIsMp4 = true;
    node->strFileName = file;
    node->fTime[0] = in;
    node->fTime[1] = duration;
    node->fTime[2] = offset;
    node->fStartTime = in < 0.0f ? 0.0f : in;
    node->fEndTime = duration + node->fStartTime;
    return node;
}

// Drives the layers the way the loop does: sync in the resource pass with the
// previous frame's time, then the due commands. Answers the frame's calls.
class VideoSync : public ::testing::Test {
protected:
    void SetUp() override {
        RecReset();
        player = test::ReadyRecordingVideoPlayer();
    }
    void TearDown() override { RecReset(); }

    Calls Frame(std::vector<Node*> layers, float t, uint32_t tick) {
        RecClearCalls();
        RecSetTime(tick);
        VideoSyncContext context;
        context.fCompositionTime = t;
        context.fDuration = duration;
        for (Node* layer : layers) SyncVideo(player, *layer, layer->strFileName, context);
        PumpCommands(player);
        return RecordedCalls();
    }

    WorkDir dir{"video-sync"};
    VideoPlayer player;
    float duration = 20.0f;
};

const std::string kOpenClip = "video.Open(\"clip.mp4\", 0) -> 1";

TEST_F(VideoSync, PreRollsHalfASecondAheadThenPlaysThroughItsRangeAndCloses) {
    auto layer = VideoLayer(1, 3.0f, 2.0f, 3.0f, "clip.mp4");   // from 3.0 to 5.0
    Node* l = layer.get();
    EXPECT_EQ(Frame({l}, 2.4f, 1000), Calls{});
    EXPECT_EQ(Frame({l}, 2.5f, 1100), (Calls{kOpenClip, "video.Pause()"}));
    EXPECT_EQ(Frame({l}, 2.9f, 1200), Calls{});
    EXPECT_EQ(Frame({l}, 3.0f, 1300), Calls{"video.Play(1)"});   // queued, due at once
    EXPECT_TRUE(l->bVideoPlayIssued);
    EXPECT_TRUE(Contains(dir.LogLines(), "play:1300"));
    EXPECT_EQ(Frame({l}, 3.1f, 1400), Calls{"video.Play(1)"});   // immediate from now on
    EXPECT_EQ(Frame({l}, 5.0f, 1500), Calls{"video.Play(1)"});
    EXPECT_EQ(Frame({l}, 5.1f, 1600), Calls{"video.Close()"});
    EXPECT_FALSE(l->bVideoPlayIssued);
    EXPECT_EQ(Frame({l}, 5.2f, 1700), Calls{});
    EXPECT_FALSE(l->bVideoSeekDone);
}

TEST_F(VideoSync, AnOffsetVideoPreRollsFromInTimeMinusOffsetAndSeeksOnce) {
    auto layer = VideoLayer(1, 4.0f, 10.0f, 1.5f, "clip.mp4");
    Node* l = layer.get();
    EXPECT_EQ(Frame({l}, 2.4f, 1000), Calls{});
    EXPECT_EQ(Frame({l}, 2.5f, 1100), (Calls{kOpenClip, "video.Pause()", "video.Seek(1500)"}));
    EXPECT_TRUE(l->bVideoSeekDone);
    auto lines = dir.LogLines();
    EXPECT_TRUE(Contains(lines, "seek1 1.500"));
    EXPECT_TRUE(Contains(lines, "seek:1100 1.500000"));
    EXPECT_EQ(Frame({l}, 3.9f, 1200), Calls{});
    EXPECT_EQ(Frame({l}, 4.0f, 1300), Calls{"video.Play(1)"});
    EXPECT_EQ(Frame({l}, 4.1f, 1400), Calls{"video.Play(1)"});
}

TEST_F(VideoSync, LayersTakeThePlayerFromEachOtherAndAPreRollSeekIsNotRepeated) {
    auto offset = VideoLayer(1, 4.0f, 10.0f, 1.5f, "clip.mp4");
    auto other = VideoLayer(2, 0.0f, 10.0f, 0.0f, "other.mp4");
    Frame({offset.get()}, 2.5f, 1000);   // pre-rolled and sought
    EXPECT_EQ(Frame({other.get()}, 3.0f, 1100), Calls{"video.Open(\"other.mp4\", 0) -> 1"});
    EXPECT_EQ(Frame({offset.get(), other.get()}, 4.0f, 1200),
              (Calls{kOpenClip, "video.Open(\"other.mp4\", 0) -> 1"}));
}

TEST_F(VideoSync, JumpingIntoTheRangeOpensAndSeeksThenQueuesThePlay) {
    auto layer = VideoLayer(1, 4.0f, 10.0f, 1.5f, "clip.mp4");
    Node* l = layer.get();
    EXPECT_EQ(Frame({l}, 6.0f, 1000), (Calls{kOpenClip, "video.Seek(1500)"}));
    EXPECT_TRUE(Contains(dir.LogLines(), "seek 1.500"));
    EXPECT_FALSE(l->bVideoSeekDone);   // only the pre-roll marks its seek
    EXPECT_EQ(Frame({l}, 6.1f, 1100), Calls{"video.Play(1)"});
    EXPECT_EQ(Frame({l}, 6.2f, 1200), Calls{"video.Play(1)"});
}

TEST_F(VideoSync, ANegativeOffsetSeeksToTheVideosStart) {
    // In at 2.0 playing from -1.0: the pre-roll would start after the layer
    // does, so the video opens inside the range and seeks to 0.
    auto layer = VideoLayer(1, 2.0f, 5.0f, -1.0f, "clip.mp4");
    Node* l = layer.get();
    EXPECT_EQ(Frame({l}, 1.9f, 1000), Calls{});
    EXPECT_EQ(Frame({l}, 2.0f, 1100), (Calls{kOpenClip, "video.Seek(0)"}));
    EXPECT_TRUE(Contains(dir.LogLines(), "seek 0.000"));
}

TEST_F(VideoSync, ALayerAtZeroOpensInsideItsRangeWithoutPause) {
    auto layer = VideoLayer(1, 0.0f, 2.0f, 0.0f, "clip.mp4");
    Node* l = layer.get();
    EXPECT_EQ(Frame({l}, 0.0f, 1000), Calls{kOpenClip});
    EXPECT_EQ(Frame({l}, 0.1f, 1100), Calls{"video.Play(1)"});
}

TEST_F(VideoSync, TheEndPausesOnceHoweverManyVideoLayers) {
    auto first = VideoLayer(1, 0.0f, 30.0f, 0.0f, "a.mp4");
    auto second = VideoLayer(2, 0.0f, 30.0f, 0.0f, "b.mp4");
    Frame({first.get()}, 19.0f, 1000);
    Frame({first.get()}, 19.5f, 1100);
    EXPECT_EQ(Frame({first.get(), second.get()}, 20.0f, 1200), Calls{"video.Pause()"});
    EXPECT_TRUE(Contains(dir.LogLines(), "pause:1200"));
    EXPECT_EQ(Frame({first.get(), second.get()}, 20.0f, 1300), Calls{});
    EXPECT_TRUE(IsOpenFor(player, "a.mp4", 1));   // the end pauses, it does not close
}

TEST_F(VideoSync, NothingReachesAnUnusablePlayer) {
    player.bReady = false;
    auto layer = VideoLayer(1, 4.0f, 10.0f, 1.5f, "clip.mp4");
    Node* l = layer.get();
    EXPECT_EQ(Frame({l}, 2.5f, 1000), Calls{});
    EXPECT_EQ(Frame({l}, 6.0f, 1100), Calls{});
    EXPECT_EQ(Frame({l}, 6.1f, 1200), Calls{});
    EXPECT_EQ(Frame({l}, 20.0f, 1300), Calls{});
    EXPECT_TRUE(Contains(dir.LogLines(), "seek 1.500"));   // the line is written all the same
    EXPECT_FALSE(l->bVideoPlayIssued);
}

TEST_F(VideoSync, RestartClosesAndResetsEveryVideoLayer) {
    Node root;
    auto group = std::make_unique<Node>();
    auto first = VideoLayer(1, 0.0f, 10.0f, 0.0f, "a.mp4");
    auto nested = VideoLayer(2, 4.0f, 10.0f, 1.5f, "b.mp4");
    root.vecChildren = {first.get(), group.get()};
    group->vecChildren = {nested.get()};
    Frame({nested.get()}, 2.5f, 1000);   // pre-rolled and sought
    Frame({first.get()}, 0.1f, 1300);
    Frame({first.get()}, 0.2f, 1400);   // play issued, "a.mp4" open
    ASSERT_TRUE(nested->bVideoSeekDone);
    ASSERT_TRUE(first->bVideoPlayIssued);

    RecClearCalls();
    ResetVideo(player, root);
    EXPECT_EQ(RecordedCalls(), Calls{"video.Close()"});   // one video was open
    EXPECT_FALSE(IsOpen(player));
    for (Node* n : {first.get(), nested.get()}) {
        EXPECT_FALSE(n->bVideoSeekDone);
        EXPECT_FALSE(n->bVideoPlayIssued);
    }
    // From the start again: the pre-roll seeks anew.
    EXPECT_EQ(Frame({nested.get()}, 2.5f, 2000),
              (Calls{"video.Open(\"b.mp4\", 0) -> 1", "video.Pause()", "video.Seek(1500)"}));
}

}  // namespace
}  // namespace mova
