/*
 * Covers opening and closing a video, finding its file and copying its frames into a bitmap. Open
 * resolves the name against two folders and hands the result to the instance, while the player
 * keeps the original name and the owner's id. Those two values later decide whether a repeated
 * open is needed and whether UploadFrame may serve a node. The recorder supplies the instance's
 * answers and keeps the calls in order, so each test clears it after its preparation and compares
 * what follows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recorder.h"
#include "recording_api.h"
#include "video/video_path.h"
#include "video/video_player.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::RecordedCalls;
using test::WorkDir;
using Calls = std::vector<std::string>;

// Creates the file the library finds as folder\name (the library's
// backslashes are separators on every system).
bool Touch(const std::string& folder, const std::string& name) {
    std::string path = folder.empty() ? name : folder + "/" + name;
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path) << "video";
    // Reading the file back tells the caller whether it was really created.
    return std::ifstream(path).good();
}

class Video : public ::testing::Test {
protected:
    void SetUp() override {
        RecReset();
        player = test::ReadyRecordingVideoPlayer();
    }
    void TearDown() override { RecReset(); }

    WorkDir dir{"video-player"};
    VideoPlayer player;
    VideoFolders noFolders;
};

// The pair of name and owner must match exactly, including the case of the name. A match makes
// Open succeed without a call, and a different owner opens the same file again with no close in
// between.
TEST_F(Video, OpenIsKeyedByNameAndOwner) {
    EXPECT_TRUE(Open(player, "clip.mp4", 7, noFolders));
    EXPECT_EQ(RecordedCalls(), Calls{"video.Open(\"clip.mp4\", 0) -> 1"});
    EXPECT_TRUE(IsOpen(player));
    EXPECT_TRUE(IsOpenFor(player, "clip.mp4", 7));
    EXPECT_FALSE(IsOpenFor(player, "clip.mp4", 8));
    EXPECT_FALSE(IsOpenFor(player, "Clip.mp4", 7));

    RecClearCalls();
    EXPECT_TRUE(Open(player, "clip.mp4", 7, noFolders));   // already open for this node
    EXPECT_EQ(RecCallCount(), 0);

    EXPECT_TRUE(Open(player, "clip.mp4", 8, noFolders));   // another node opens it again
    EXPECT_EQ(RecordedCalls(), Calls{"video.Open(\"clip.mp4\", 0) -> 1"});
    EXPECT_EQ(player.nOwnerId, 8);
}

// The name and owner change only once the instance has accepted the open, so after a refusal the
// player still describes a.mp4 for node 1.
TEST_F(Video, RefusedOpenKeepsWhatWasOpen) {
    ASSERT_TRUE(Open(player, "a.mp4", 1, noFolders));
    RecVideoRefuseOpen("b.mp4", 1);
    RecClearCalls();
    EXPECT_FALSE(Open(player, "b.mp4", 2, noFolders));
    EXPECT_EQ(RecordedCalls(), Calls{"video.Open(\"b.mp4\", 0) -> 0"});
    EXPECT_EQ(player.strFile, "a.mp4");
    EXPECT_EQ(player.nOwnerId, 1);
}

TEST_F(Video, NoNameIsNeverOpen) {
    EXPECT_FALSE(Open(player, nullptr, 1, noFolders));
    EXPECT_FALSE(Open(player, "", 1, noFolders));
    // Nothing open is an empty name and owner -1; an empty name still never matches.
    EXPECT_FALSE(IsOpenFor(player, "", -1));
    EXPECT_FALSE(IsOpen(player));
    EXPECT_EQ(RecCallCount(), 0);
}

TEST_F(Video, CloseForgetsTheVideoAndItsCommands) {
    ASSERT_TRUE(Open(player, "clip.mp4", 3, noFolders));
    Seek(player, 1.0f);
    Play(player, false);
    Pause(player, false);
    RecClearCalls();
#if !defined(_WIN32)
    testing::internal::CaptureStderr();
#endif
    EXPECT_TRUE(Close(player));
#if !defined(_WIN32)
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "video close\n");
#endif
    EXPECT_EQ(RecordedCalls(), Calls{"video.Close()"});
    EXPECT_TRUE(player.queCommands.empty());
    // A remembered pause would make the next video's first pause count as a repeat and be dropped.
    EXPECT_FALSE(player.bPaused);
    EXPECT_EQ(player.strFile, "");
    EXPECT_EQ(player.nOwnerId, -1);
    EXPECT_FALSE(IsOpen(player));
}

TEST_F(Video, CloseWithNothingOpenIsSilent) {
#if !defined(_WIN32)
    testing::internal::CaptureStderr();
#endif
    EXPECT_FALSE(Close(player));
#if !defined(_WIN32)
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
#endif
    EXPECT_EQ(RecCallCount(), 0);
}

TEST_F(Video, ResolvedPathGoesToTheInstanceButTheNameIsKept) {
    ASSERT_TRUE(Touch("v2", "clip.mp4"));
    VideoFolders folders{"v1", "v2"};
    ASSERT_TRUE(Open(player, "clip.mp4", 3, folders));
    // The recorder escapes backslashes, so the one separator in the path shows up as two in the
    // recorded call.
    EXPECT_EQ(RecordedCalls(), Calls{"video.Open(\"v2\\\\clip.mp4\", 0) -> 1"});
    EXPECT_EQ(player.strFile, "clip.mp4");
    EXPECT_TRUE(IsOpenFor(player, "clip.mp4", 3));
}

TEST(VideoPath, SecondFolderFirstThenFirstFolderThenTheNameItself) {
    WorkDir dir{"video-path"};
    // here.mp4 exists in the working folder and in v1, so the case with an empty second folder
    // shows that the bare name wins over the first folder.
    ASSERT_TRUE(Touch("", "here.mp4"));
    ASSERT_TRUE(Touch("v1", "here.mp4"));
    ASSERT_TRUE(Touch("v1", "both.mp4"));
    ASSERT_TRUE(Touch("v2", "both.mp4"));
    ASSERT_TRUE(Touch("v1", "first.mp4"));
    struct Case {
        const char* folder1;
        const char* folder2;
        const char* path;
        const char* resolved;
    } cases[] = {
        {"v1", "v2", "both.mp4", "v2\\both.mp4"},
        {"v1", "v2", "first.mp4", "v1\\first.mp4"},
        {"v1", "v2", "missing.mp4", "missing.mp4"},
        // An empty second folder makes the name itself the first candidate.
        {"v1", "", "here.mp4", "here.mp4"},
        {"v1", "", "first.mp4", "v1\\first.mp4"},
        {"", "", "here.mp4", "here.mp4"},
        {"", "", "first.mp4", "first.mp4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveVideoPath(c.path, VideoFolders{c.folder1, c.folder2}), c.resolved)
            << c.folder1 << " | " << c.folder2 << " | " << c.path;
    }
}

TEST(VideoPath, JoinedPathsLongerThan259AreSkippedNotCut) {
    WorkDir dir{"video-path-long"};
    // Folders of short components, so that each file can exist: the joined
    // path is the folder, one backslash and "c.mp4".
    auto folderOfLength = [](size_t length) {
        // Each component has eight characters and a slash joins it to the one before, so the
        // length grows 8, 17, 26 and so on. For 253 the loop stops at 251 and two x's fill the
        // rest, lengthening the last component.
        std::string folder;
        while (folder.size() + 9 <= length) folder += folder.empty() ? "d1234567" : "/d1234567";
        return folder + std::string(length - folder.size(), 'x');
    };
    // The 6 is the backslash plus the five characters of "c.mp4".
    const std::string fits = folderOfLength(259 - 6);
    const std::string tooLong = folderOfLength(260 - 6);
    ASSERT_EQ((fits + "\\c.mp4").size(), 259u);
    ASSERT_EQ((tooLong + "\\c.mp4").size(), 260u);
    // The result is left unchecked because this path must be passed over whether or not the file
    // could be created.
    Touch(tooLong, "c.mp4");
    ASSERT_TRUE(Touch("v1", "c.mp4"));
    EXPECT_EQ(ResolveVideoPath("c.mp4", VideoFolders{"v1", tooLong}), "v1\\c.mp4");
    // With the second folder empty, the bare name is tried first and isn't there. The overlong
    // first folder is skipped, which leaves the name itself as the answer.
    EXPECT_EQ(ResolveVideoPath("c.mp4", VideoFolders{tooLong, ""}), "c.mp4");
#if !defined(_WIN32)
    // Windows refuses paths this long below a working folder on its own.
    ASSERT_TRUE(Touch(fits, "c.mp4"));
    EXPECT_EQ(ResolveVideoPath("c.mp4", VideoFolders{"v1", fits}), fits + "\\c.mp4");
#endif
}

// The frame upload, with a 64 x 32 bitmap and "clip.mp4" open for node 5.
class FrameUpload : public Video {
protected:
    // The base set-up has to come first, since it resets the recorder and makes the player that
    // Open uses. Clearing the calls last keeps the opening out of the lists the tests compare.
    void SetUp() override {
        Video::SetUp();
        bitmap = RecMyBitmapCreateEmpty(64, 32);
        ASSERT_TRUE(Open(player, "clip.mp4", 5, noFolders));
        RecClearCalls();
    }
    VyrBitmap* bitmap = nullptr;
};

TEST_F(FrameUpload, CopiesOnlyAWholeFrameOfTheBitmapsSize) {
    // The calls shared by all the cases below. After them the checks run in a fixed order: filled,
    // width, height, pixels. The first mismatch ends the questions, so a width of 63 never leads
    // to asking for the bitmap's height. UnlockFrame follows in each case, copied or not.
    const std::string head = "video.HasOpenVideo() -> 1|video.SkipFrame() -> 0|video.LockFrame() -> frame|";
    struct Case {
        const char* what;
        int filled, width, height, nullPixels;
        bool copied;
        std::string calls;
    } cases[] = {
        {"same size", 1, 64, 32, 0, true,
         head + "frame.GetData() -> 1 64x32|bitmap#1.Width() -> 64|bitmap#1.Height() -> 32|"
                "bitmap#1.CopyPixels(0, 0, 64, 32, ptr)|video.UnlockFrame()"},
        {"other width", 1, 63, 32, 0, false,
         head + "frame.GetData() -> 1 63x32|bitmap#1.Width() -> 64|video.UnlockFrame()"},
        {"other height", 1, 64, 33, 0, false,
         head + "frame.GetData() -> 1 64x33|bitmap#1.Width() -> 64|bitmap#1.Height() -> 32|video.UnlockFrame()"},
        {"not filled", 0, 64, 32, 0, false, head + "frame.GetData() -> 0|video.UnlockFrame()"},
        {"no pixels", 1, 64, 32, 1, false,
         head + "frame.GetData() -> 1 64x32 null|bitmap#1.Width() -> 64|bitmap#1.Height() -> 32|"
                "video.UnlockFrame()"},
    };
    for (const Case& c : cases) {
        RecClearCalls();
        // Sets what GetData will report for this case, while the bitmap stays 64 x 32.
        RecVideoSetFrame(c.filled, c.width, c.height, c.nullPixels);
        EXPECT_EQ(UploadFrame(player, bitmap, 5, "clip.mp4"), c.copied) << c.what;
        std::string calls;
        for (const std::string& call : RecordedCalls()) calls += (calls.empty() ? "" : "|") + call;
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

TEST_F(FrameUpload, NoFrameThisTime) {
    RecVideoSetFrame(1, 64, 32, 0);
    RecVideoSetFrames(1, 1);   // the instance says skip
    EXPECT_FALSE(UploadFrame(player, bitmap, 5, "clip.mp4"));
    EXPECT_EQ(RecordedCalls(), (Calls{"video.HasOpenVideo() -> 1", "video.SkipFrame() -> 1"}));

    RecClearCalls();
    RecVideoSetFrames(0, 0);   // nothing to lock: still unlocked
    EXPECT_FALSE(UploadFrame(player, bitmap, 5, "clip.mp4"));
    EXPECT_EQ(RecordedCalls(), (Calls{"video.HasOpenVideo() -> 1", "video.SkipFrame() -> 0",
                                      "video.LockFrame() -> null", "video.UnlockFrame()"}));

    RecClearCalls();
    // Makes a frame available again, so that the readiness answer is the one thing left to stop
    // the upload.
    RecVideoSetFrames(0, 1);
    RecVideoSetReadiness(0);   // the instance holds no open video after all
    EXPECT_FALSE(UploadFrame(player, bitmap, 5, "clip.mp4"));
    EXPECT_EQ(RecordedCalls(), Calls{"video.HasOpenVideo() -> 0"});

    RecClearCalls();
    RecVideoSetReadiness(-1);
    // A missing bitmap ends the upload after the first question, before any frame is skipped or
    // locked.
    EXPECT_FALSE(UploadFrame(player, nullptr, 5, "clip.mp4"));
    EXPECT_EQ(RecordedCalls(), Calls{"video.HasOpenVideo() -> 1"});
}

// Each upload breaks one condition: node 6 instead of 5, another file name, then a player that
// isn't ready. These are checked against the player's own state, so the instance isn't even asked
// whether it has a video open.
TEST_F(FrameUpload, OnlyTheOwnerOfTheOpenVideoGetsFrames) {
    RecVideoSetFrame(1, 64, 32, 0);
    EXPECT_FALSE(UploadFrame(player, bitmap, 6, "clip.mp4"));
    EXPECT_FALSE(UploadFrame(player, bitmap, 5, "other.mp4"));
    player.bReady = false;
    EXPECT_FALSE(UploadFrame(player, bitmap, 5, "clip.mp4"));
    EXPECT_EQ(RecCallCount(), 0);
}

}  // namespace
}  // namespace mova
