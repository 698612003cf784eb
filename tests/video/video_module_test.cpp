// The FFmpeg video module as the library drives it: loaded by path, one
// instance, open / play / pause / seek on the process clock, frames locked
// and read back by the counter they show.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#include <mova/host_interface.h>

#include "counter_clip.h"
#include "exported_clock.h"
#include "video_test.h"

namespace mova::test {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;
constexpr int kFrames = 75;   // 3 s at 25 fps: frame k shows from 40k ms
constexpr int kLastFrame = kFrames - 1;

struct Module {
    VyrVideoInstanceFn instance = nullptr;
    VyrVideoInstanceDestroyFn destroy = nullptr;
};

const Module& LoadVideoModule() {
    static const Module module = [] {
        Module m;
        void* handle = dlopen(MOVA_FFMPEG_VIDEO_PATH, RTLD_NOW);
        if (!handle) return m;
        m.instance = reinterpret_cast<VyrVideoInstanceFn>(dlsym(handle, "VyrVideoInstance"));
        m.destroy = reinterpret_cast<VyrVideoInstanceDestroyFn>(dlsym(handle, "VyrVideoInstanceDestroy"));
        return m;
    }();
    return module;
}

// What one lock of the instance showed.
struct Shown {
    bool bLocked = false;
    int nWidth = 0;
    int nHeight = 0;
    int nIndex = -1;
    bool bOpaque = false;
    std::vector<uint8_t> pixels;
};

Shown LockAndRead(VyrVideoDecoder& video) {
    Shown shown;
    VyrVideoFrame* frame = video.LockFrame();
    int width = 0, height = 0;
    void* pixels = nullptr;
    if (frame && frame->GetData(&width, &height, &pixels) && pixels) {
        shown.bLocked = true;
        shown.nWidth = width;
        shown.nHeight = height;
        const auto* rgba = static_cast<const uint8_t*>(pixels);
        shown.pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
        shown.nIndex = ffvideo::ReadCounterFrame(rgba, width, height, width * 4);
        shown.bOpaque = true;
        for (size_t i = 3; i < shown.pixels.size(); i += 4) shown.bOpaque &= shown.pixels[i] == 255;
    }
    video.UnlockFrame();
    return shown;
}

// How far a decoded frame is from the frame that was encoded, on average
// per channel: colour matrix and range mistakes show up here.
double MeanError(const Shown& shown) {
    std::vector<uint8_t> source(shown.pixels.size());
    ffvideo::DrawCounterFrame(shown.nIndex, shown.nWidth, shown.nHeight, source.data());
    double sum = 0;
    for (size_t i = 0; i < source.size(); ++i) sum += std::abs(source[i] - shown.pixels[i]);
    return sum / static_cast<double>(source.size());
}

class VideoModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<ScratchDir>("mova_video_module");
        std::string error;
        for (Mp4Codec codec : {Mp4Codec::kBest, Mp4Codec::kMpeg4}) {
            ASSERT_TRUE(ffvideo::WriteCounterClip(ClipPath(codec), kWidth, kHeight, 25, kFrames,
                                                  error, codec))
                << error;
        }
        ASSERT_TRUE(ffvideo::WriteCounterClip(dir_->File("small.mp4"), 96, 64, 25, 10, error))
            << error;
        std::ofstream(dir_->File("not_a_video.mp4")) << "plain text, no video in it\n";
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override {
        const Module& module = LoadVideoModule();
        ASSERT_TRUE(module.instance && module.destroy) << dlerror();
        video_ = module.instance();
        ASSERT_NE(video_, nullptr);
        tools::SetClock(10000);
    }
    void TearDown() override {
        if (video_) video_->Close();
    }

    static std::string ClipPath(Mp4Codec codec) {
        return dir_->File(codec == Mp4Codec::kMpeg4 ? "counter_mpeg4.mp4" : "counter.mp4");
    }
    static std::string File(const std::string& name) { return dir_->File(name); }

    VyrVideoDecoder* video_ = nullptr;
    static std::unique_ptr<ScratchDir> dir_;
};

std::unique_ptr<ScratchDir> VideoModuleTest::dir_;

class VideoModule : public VideoModuleTest, public ::testing::WithParamInterface<Mp4Codec> {};

// One step of a session with the instance: a call at a clock time, or a
// lock that must show frame `arg`.
struct Step {
    enum Kind { kPlay, kPause, kSeek, kExpect } kind;
    uint32_t nTick;
    int arg;
};

TEST_P(VideoModule, PlaysOnTheDrivenClock) {
    ASSERT_FALSE(video_->HasOpenVideo());
    ASSERT_TRUE(video_->Open(ClipPath(GetParam()).c_str(), 0));
    EXPECT_TRUE(video_->HasOpenVideo());
    EXPECT_FALSE(video_->SkipFrame());

    const Step steps[] = {
        {Step::kExpect, 10000, 0},   {Step::kExpect, 12000, 0},   // opened paused at the start
        {Step::kPlay, 12000, 0},     {Step::kExpect, 12039, 0},
        {Step::kExpect, 12040, 1},   {Step::kExpect, 13000, 25},
        {Step::kPlay, 13000, 0},     {Step::kExpect, 13500, 37},  // play while playing: no restart
        {Step::kPause, 13500, 0},    {Step::kExpect, 20000, 37},
        {Step::kPause, 20000, 0},    {Step::kPlay, 20000, 0},
        {Step::kExpect, 20400, 47},  {Step::kSeek, 20400, 1000},  // seek keeps playing
        {Step::kExpect, 20400, 25},  {Step::kExpect, 20480, 27},
        {Step::kSeek, 20480, 200},   {Step::kExpect, 20480, 5},   // backwards
        {Step::kExpect, 30000, kLastFrame},                       // played past the end
        {Step::kPause, 30000, 0},    {Step::kSeek, 30000, 2960},
        {Step::kExpect, 31000, kLastFrame}, {Step::kSeek, 31000, 2959},
        {Step::kExpect, 31000, 73},  {Step::kSeek, 31000, 60000},
        {Step::kExpect, 31000, kLastFrame}, {Step::kSeek, 31000, -50},
        {Step::kExpect, 31000, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "at tick " << step.nTick << ", arg " << step.arg);
        tools::SetClock(step.nTick);
        switch (step.kind) {
        case Step::kPlay: video_->Play(1); break;
        case Step::kPause: video_->Pause(); break;
        case Step::kSeek: video_->SeekMilliseconds(step.arg); break;
        case Step::kExpect: {
            Shown shown = LockAndRead(*video_);
            ASSERT_TRUE(shown.bLocked);
            EXPECT_EQ(shown.nWidth, kWidth);
            EXPECT_EQ(shown.nHeight, kHeight);
            EXPECT_TRUE(shown.bOpaque);
            EXPECT_EQ(shown.nIndex, step.arg);
            EXPECT_LT(MeanError(shown), 4.0);
            break;
        }
        }
    }

    video_->Close();
    EXPECT_FALSE(video_->HasOpenVideo());
    EXPECT_TRUE(video_->SkipFrame());
    EXPECT_EQ(video_->LockFrame(), nullptr);
    video_->UnlockFrame();
}

// The pixels at a position are the same whichever way the decoder got there:
// straight through from the start, or by a seek from anywhere.
TEST_P(VideoModule, FrameDependsOnThePositionOnly) {
    ASSERT_TRUE(video_->Open(ClipPath(GetParam()).c_str(), 0));
    const int positions[] = {0, 39, 40, 760, 1500, 1540, 1999, 2000, 2900, 2999};
    std::map<int, std::vector<uint8_t>> first;
    for (int ms : positions) {
        video_->SeekMilliseconds(ms);
        Shown shown = LockAndRead(*video_);
        ASSERT_TRUE(shown.bLocked) << ms;
        EXPECT_EQ(shown.nIndex, std::min(ms / 40, kLastFrame)) << ms;
        first[ms] = shown.pixels;
    }
    int scrambled[std::size(positions)];
    std::copy(std::begin(positions), std::end(positions), scrambled);
    std::reverse(std::begin(scrambled), std::end(scrambled));
    std::rotate(std::begin(scrambled), std::begin(scrambled) + 3, std::end(scrambled));
    for (int ms : scrambled) {
        video_->SeekMilliseconds(ms);
        EXPECT_TRUE(LockAndRead(*video_).pixels == first[ms]) << ms;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoModule,
                         ::testing::Values(Mp4Codec::kBest, Mp4Codec::kMpeg4),
                         [](const ::testing::TestParamInfo<Mp4Codec>& param) {
                             return param.param == Mp4Codec::kMpeg4 ? "Mpeg4" : "Best";
                         });

TEST_F(VideoModuleTest, RefusesWhatItCannotPlay) {
    const std::string missing = File("missing.mp4");
    const std::string text = File("not_a_video.mp4");
    // Only local files: no other FFmpeg protocol.
    const std::string piped = "subfile,,start,0,end,0,,:" + ClipPath(Mp4Codec::kBest);
    for (const char* path : {missing.c_str(), text.c_str(), piped.c_str(), "",
                             static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(video_->Open(path, 0)) << (path ? path : "null");
        EXPECT_FALSE(video_->HasOpenVideo());
    }
    // Calls without a video are harmless and show nothing.
    video_->Play(1);
    video_->SeekMilliseconds(500);
    video_->Pause();
    EXPECT_TRUE(video_->SkipFrame());
    EXPECT_FALSE(LockAndRead(*video_).bLocked);

    // A file that fails to open leaves the open video as it was.
    ASSERT_TRUE(video_->Open(ClipPath(Mp4Codec::kBest).c_str(), 0));
    video_->SeekMilliseconds(1000);
    EXPECT_FALSE(video_->Open(missing.c_str(), 0));
    EXPECT_TRUE(video_->HasOpenVideo());
    EXPECT_EQ(LockAndRead(*video_).nIndex, 25);
}

TEST_F(VideoModuleTest, OpensAnotherVideoInPlace) {
    ASSERT_TRUE(video_->Open(ClipPath(Mp4Codec::kBest).c_str(), 0));
    video_->SeekMilliseconds(1000);
    video_->Play(1);
    // The library names files with backslashes; a new video starts paused
    // at its beginning.
    std::string small = File("small.mp4");
    std::string backslashed = small;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    ASSERT_TRUE(video_->Open(backslashed.c_str(), 0));
    tools::SetClock(15000);
    Shown shown = LockAndRead(*video_);
    EXPECT_EQ(shown.nWidth, 96);
    EXPECT_EQ(shown.nHeight, 64);
    EXPECT_EQ(shown.nIndex, 0);
}

TEST_F(VideoModuleTest, OneInstancePerProcess) {
    const Module& module = LoadVideoModule();
    EXPECT_EQ(module.instance(), video_);
    ASSERT_TRUE(video_->Open(ClipPath(Mp4Codec::kBest).c_str(), 0));
    module.destroy();
    EXPECT_FALSE(video_->HasOpenVideo());
}

}  // namespace
}  // namespace mova::test
