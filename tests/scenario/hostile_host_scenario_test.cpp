// The exports on a host that does what real engines do: true answered as any
// non-zero byte, a game's code called back from inside a host call that
// calls the exports again, a layer whose file stays missing while its video
// cannot open, video folders holding a FIFO or a folder under a video's
// name. Each is played through the 13 exports of the built library.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "documents.h"
#include "playback.h"
#include "recorder.h"
#include "scenario.h"

namespace mova::test {
namespace {

const Exports& M() { return Process().mova; }

// Two seconds: a flat image (moved by the samples of the side file, when
// there is one), a 3D image and a video layer that starts 0.5 s into its
// video, so that it seeks before it plays.
constexpr const char* kLayers = R"(<composition id="0">
  <width>320</width><height>180</height><time>0 2 0 0</time>
  <children>
    <layer id="1"><file_name>flat.png</file_name><pos>40, 30, 0</pos><alpha>50</alpha><time>0 2 0 0</time>
      <keyframes_serial category="pos" data="4 0"/></layer>
    <layer id="2"><file_name>card.png</file_name><is_3d>1</is_3d><width>16</width><height>16</height>
      <time>0 2 0 0</time></layer>
    <layer id="3"><file_name>clip.mp4</file_name><is_mp4>1</is_mp4><width>8</width><height>8</height>
      <time>0 2 0.5 0</time></layer>
  </children>
</composition>)";

constexpr const char* kOther = R"(<composition id="0"><width>64</width><height>64</height><time>0 1 0 0</time>
  <children><layer id="1"><file_name>other.png</file_name><time>0 1 0 0</time></layer></children></composition>)";

class HostileHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WriteFile("layers.xml", kLayers);
        WriteFile("other.xml", kOther);
    }
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        M().SetPause(false, 0.0f);
        M().UnLoad();
        RecReset();
        RecVideoSetFrame(1, 8, 8, 0);
    }

    // Plays layers.xml from its load for `frames` frames 100 ms apart and
    // unloads it; answers every call the host received.
    Calls PlayLayers(int frames) {
        RecClearCalls();
        Playback play(M());
        M().PlayFile("layers.xml");
        for (int f = 0; f < frames; ++f) play.Frame(static_cast<uint32_t>(f) * 100);
        M().UnLoad();
        return RecordedCalls();
    }

    int LogLinesWith(const std::string& part) const {
        int n = 0;
        for (const std::string& line : Process().dir->LogLines()) n += line.find(part) != std::string::npos;
        return n;
    }
};

int Count(const Calls& calls, const std::string& part) {
    int n = 0;
    for (const std::string& call : calls) n += call.find(part) != std::string::npos;
    return n;
}

// Every answer that is a truth value (the logical viewport, the video's
// open, skip and readiness answers, the frame's data) is true for any
// non-zero byte: the host then receives exactly the calls it receives when
// it answers 1. Twice: with the readiness following the open video, and
// answering true always (the player is then not ready at load).
TEST_F(HostileHost, TrueIsAnyNonZeroByte) {
    PlayLayers(1);   // the video module is bound at the process's first video layer
    for (int readiness : {-1, 1}) {
        for (int skip : {0, 1}) {
            SCOPED_TRACE("readiness " + std::to_string(readiness) + ", skip " + std::to_string(skip));
            Reset();
            RecVideoSetReadiness(readiness);
            RecVideoSetFrames(skip, 1);
            const Calls expected = PlayLayers(8);
            ASSERT_EQ(Count(expected, "Vyr_ChangeViewportResolution(0, 0, 1280, 720, 0)"), 8);
            for (int byte : {2, 3, 0x80, 0xFE, 0xFF}) {
                SCOPED_TRACE("true answered as " + std::to_string(byte));
                Reset();
                RecVideoSetReadiness(readiness);
                RecVideoSetFrames(skip, 1);
                RecSetTrueByte(static_cast<unsigned char>(byte));
                EXPECT_EQ(PlayLayers(8), expected);
            }
        }
    }
}

// A game's code that the engine calls back from inside a host call calls an
// export: the nested call is refused with one log line and changes nothing,
// so the host receives exactly the calls of the same run without it.
TEST_F(HostileHost, ExportsCalledFromInsideAHostCallAreRefused) {
    struct Nested {
        const char* what;
        int exports;   // calls made per callback
        std::function<void()> calls;
    };
    const Nested nested[] = {
        {"unload", 1, [] { M().UnLoad(); }},
        {"destroy", 1, [] { M().Destory(); }},
        {"play then loop", 2, [] { M().PlayFile("other.xml"); M().MainLoop(); }},
        {"reload then loop", 2, [] { M().Reload(); M().MainLoop(); }},
        {"render", 1, [] { M().MainRender(); }},
        {"restart, pause, ask", 3, [] { M().Restart(); M().SetPause(true, 1.0f); M().IsPlayFinished(); }},
    };
    const char* const hostCalls[] = {"bitmap.Draw", "quad.Draw", "Vyr_MyBitmapCreate", "Vyr_MyBitmapCreateEmpty",
                                     "Vyr_Texture3DCreate", "Vyr_PAKFRead", "video.Open", "video.Play",
                                     "frame.GetData"};
    PlayLayers(1);
    Reset();
    const Calls expected = PlayLayers(8);
    for (const char* hostCall : hostCalls) {
        for (const Nested& n : nested) {
            SCOPED_TRACE(std::string(n.what) + " inside " + hostCall);
            Reset();
            struct Context {
                const Nested* nested;
                int fired = 0;
            } context{&n};
            RecCallDuring(
                hostCall,
                [](void* c) {
                    auto* fired = static_cast<Context*>(c);
                    ++fired->fired;
                    fired->nested->calls();
                },
                &context);
            const int refusedBefore = LogLinesWith(" refused: called from inside a host call");
            EXPECT_EQ(PlayLayers(8), expected);
            RecCallDuring(hostCall, nullptr, nullptr);
            EXPECT_GT(context.fired, 0);
            EXPECT_EQ(LogLinesWith(" refused: called from inside a host call") - refusedBefore,
                      context.fired * n.exports);
            EXPECT_EQ(RecFaults(), 0);
        }
    }
}

// Until the loaded composition has been updated once, its layers hold no
// position or opacity of their own: while the 3D layer's texture cannot be
// made, the loop answers false and a render makes the camera and viewport
// calls alone. Once the texture is there, every layer is drawn.
TEST_F(HostileHost, NothingIsDrawnBeforeTheFirstUpdate) {
    RecFailCreate("Vyr_Texture3DCreate", 1);
    Playback play(M());
    M().PlayFile("layers.xml");
    for (uint32_t ms : {0u, 100u, 200u}) {
        RecClearCalls();
        EXPECT_FALSE(play.Frame(ms));
        const Calls calls = RecordedCalls();
        EXPECT_EQ(Count(calls, ".Draw("), 0) << "at " << ms;
        for (const char* call : {"Vyr_GameCameraSaveCurrent()", "Vyr_SaveLogicViewport()",
                                 "Vyr_ChangeViewportResolution(0, 0, 320, 180, 0)", "Vyr_GameCameraSetType(",
                                 "Vyr_ClearBuffer(1, 0, 0, 1)", "Vyr_GetLogicViewport()",
                                 "Vyr_ChangeViewportResolution(0, 0, 1280, 720, 0)",
                                 "Vyr_GameCameraRestoreLastSave()"}) {
            EXPECT_EQ(Count(calls, call), 1) << call << " at " << ms;
        }
    }
    RecFailCreate("Vyr_Texture3DCreate", 0);
    RecClearCalls();
    EXPECT_TRUE(play.Frame(0));
    const Calls calls = RecordedCalls();
    EXPECT_EQ(Count(calls, ".Draw(40, 30, 0, 0, 0, 127, "), 1);   // the flat layer, where it belongs
    EXPECT_EQ(Count(calls, "quad#") - Count(calls, "quad#2.Draw(["), Count(calls, "quad#"));
}

// While the video cannot open and the composition is held for a missing
// texture, the video layer asks for its seek on every frame: one seek is
// queued, not one a frame, so once both arrive the seek runs at once and
// the play follows one spacing later. And while held with its video open,
// the layer's video is never played.
TEST_F(HostileHost, AHeldCompositionQueuesOneSeekAndPlaysNothing) {
    RecFailCreate("Vyr_Texture3DCreate", 1);
    RecVideoRefuseOpen("*", 1);
    Playback play(M());
    M().PlayFile("layers.xml");
    for (uint32_t f = 0; f < 600; ++f) EXPECT_FALSE(play.Frame(f * 16));
    RecVideoRefuseOpen("*", 0);
    RecClearCalls();
    for (uint32_t f = 600; f < 660; ++f) EXPECT_FALSE(play.Frame(f * 16));
    Calls held = VideoCalls();
    EXPECT_EQ(Count(held, "video.Open("), 1);
    EXPECT_EQ(Count(held, "video.Play("), 0);

    RecFailCreate("Vyr_Texture3DCreate", 0);
    RecClearCalls();
    // On Linux the test drives the commands' clock; the DLL reads the
    // system's, on which the play comes due later than these frames.
    for (uint32_t ms = 0; ms <= 400; ms += 16) EXPECT_TRUE(play.Frame(ms));
    const Calls running = VideoCalls();
    EXPECT_EQ(Count(running, "video.Seek(500)"), 1);
#if !defined(_WIN32)
    EXPECT_GE(Count(running, "video.Play(1)"), 1);
#endif
}

// The composition's side file read through a host whose packed files
// misbehave. A tell offset by a constant, everywhere, a size over-reported
// and a file that grew after its size was asked change nothing but the
// tell's own answers; reads that deliver less, a size under-reported and a
// file that shrank leave samples out, never in; whatever happens, the composition plays and every
// object comes back.
TEST_F(HostileHost, SideDataOnPackedFilesThatMisbehave) {
    DataBytes side;
    side.Int(0).Int(3).Floats({0, 10, 20, 0}).Floats({1, 30, 40, 0}).Floats({2, 50, 60, 0});
    WriteFile("layers.data", side.bytes());
    const auto withoutTells = [](const Calls& calls) {
        Calls kept;
        for (const std::string& call : calls) {
            if (!StartsWith(call, "Vyr_PakFTell(")) kept.push_back(call);
        }
        return kept;
    };
    const Calls expected = withoutTells(PlayLayers(4));
    struct Case {
        const char* what;
        std::function<void()> host;
        bool same;
    } cases[] = {
        {"a tell 4096 off", [] { RecSetTellBias(4096, 0); }, true},
        {"a tell 4096 below", [] { RecSetTellBias(-4096, 0); }, true},
        {"a file that grew", [] { RecSetSizeChange(64); }, true},
        {"reads that deliver nothing", [] { RecSetReadLimit(0); }, false},
        {"reads of 20 bytes", [] { RecSetReadLimit(20); }, false},
        {"a size under-reported", [] { RecSetTellBias(-20, 1); }, false},
        {"a size over-reported", [] { RecSetTellBias(1 << 20, 1); }, true},
        {"a file that shrank", [] { RecSetSizeChange(-20); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        WriteFile("layers.data", side.bytes());
        RecSetHostileFiles(".data");
        c.host();
        const Calls calls = withoutTells(PlayLayers(4));
        if (c.same) {
            EXPECT_EQ(calls, expected);
        } else {
            EXPECT_NE(calls, expected);   // samples left out move the flat layer elsewhere
        }
        EXPECT_EQ(Count(calls, "Vyr_GameCameraRestoreLastSave()"), 4);
        EXPECT_EQ(RecLive("*"), 0);
        EXPECT_EQ(RecFaults(), 0);
    }
    std::filesystem::remove("layers.data");
}

#if !defined(_WIN32)
// The video folders hold, under the video's name, a FIFO no one writes to
// and a folder: the probe neither waits on the FIFO nor takes either for
// the video, which goes to the instance under its own name.
TEST_F(HostileHost, VideoFoldersWithAFifoOrAFolderUnderTheVideosName) {
    std::filesystem::create_directories("fifo/videos/layers");
    ASSERT_EQ(mkfifo("fifo/videos/layers/clip.mp4", 0600), 0);
    std::filesystem::create_directories("folder/videos/layers/clip.mp4");
    for (const char* folder : {"fifo/videos", "folder/videos"}) {
        SCOPED_TRACE(folder);
        Reset();
        ASSERT_TRUE(M().MainInit(folder, nullptr));
        EXPECT_EQ(Count(PlayLayers(3), "video.Open(\"layers\\\\clip.mp4\", 0)"), 1);
    }
    M().MainInit("videos", nullptr);
}
#endif

}  // namespace
}  // namespace mova::test
