/*
 * Drives a session frame by frame against the recording host, checking what the Mova calls leave
 * in the session and which host calls they cause. Play, reload and restart requests are only noted
 * as flags; MovaMainLoop acts on them and moves the composition time, and MovaMainRender draws.
 * Time comes from the recorder's tick in milliseconds, so the tick must be set before the loop
 * runs. Tests that need a composition skip the file load and put a bare root node into the session
 * by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "recorder.h"
#include "recording_api.h"
#include "recording_session.h"
#include "session/player.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::Contains;
using test::WorkDir;

std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (int i = 0; i < RecCallCount(); ++i) calls.emplace_back(RecCall(i));
    return calls;
}

// A bound session holding a composition of the given duration, as a load
// would leave it; the test drives the recorder's clock.
class Player : public test::RecordingSession {
protected:
    // The session takes over the raw root node, which MovaUnLoad later drops. Only the duration in
    // fTime[1] and the size are set; the rest keeps the defaults of a fresh Node.
    void Load(float duration, int width = 1280, int height = 720) {
        s.pRoot = new Node;
        s.pRoot->fTime[1] = duration;
        s.pRoot->nWidth = width;
        s.pRoot->nHeight = height;
    }
    // One frame at tick `now`; answers the composition time it reached.
    float FrameAt(uint32_t now) {
        RecSetTime(now);
        EXPECT_TRUE(MovaMainLoop(s));
        return s.fCompositionTime;
    }

    WorkDir dir{"player"};
};

TEST_F(Player, VersionText) { EXPECT_STREQ(kVersionText, "MovaRenderDll 1.02"); }

TEST(ResourceFolder, SplitsByWindowsRules) {
    struct Case {
        const char* name;
        const char* folder;
    } cases[] = {
        {"data\\ui\\intro.xml", "data\\ui\\intro\\"},
        {"intro.xml", "intro\\"},
        {"intro", "intro\\"},
        {"c:\\anim\\logo.v2.xml", "\\anim\\logo.v2\\"},
        {"d:/x/y.xml", "/x/y\\"},
        {"anim.old\\intro", "anim.old\\intro\\"},
        {"c:intro.xml", "intro\\"},
        {"data\\ui\\", "data\\ui\\\\"},
    };
    // The drive prefix and the extension go and a backslash is added. A dot inside a folder name
    // is no extension, so "anim.old\intro" keeps it, and a name ending in a separator ends up with
    // two.
    for (const Case& c : cases) EXPECT_EQ(ResourceFolderOf(c.name), c.folder) << c.name;
}

TEST_F(Player, PlayFileRecordsTheRequestOnly) {
    MovaPlayFile(s, "data\\ui\\intro.xml");
    EXPECT_TRUE(s.bPlayRequested);
    EXPECT_EQ(s.strPlayPath, "data\\ui\\intro.xml");
    EXPECT_EQ(s.strResourceFolder, "data\\ui\\intro\\");
    EXPECT_EQ(RecCallCount(), 0);
}

TEST_F(Player, EmptyOrNullFileNameIsLoggedAndChangesNothing) {
    // The cast gives both list elements the type const char*; a plain nullptr beside a string
    // literal would leave the loop's list without a single type.
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        MovaPlayFile(s, name);
        EXPECT_FALSE(s.bPlayRequested);
        EXPECT_EQ(s.strPlayPath, kDefaultPlayPath);
    }
    EXPECT_TRUE(Contains(dir.LogLines(), "MovaPlayFile file name is empty."));
    EXPECT_FALSE(MovaMainLoop(s));
    EXPECT_FALSE(Contains(dir.LogLines(), "Mova Load failed!"));   // no load was attempted
}

TEST_F(Player, UnloadDropsAPendingPlayRequest) {
    MovaPlayFile(s, "intro.xml");
    MovaUnLoad(s);
    EXPECT_FALSE(MovaMainLoop(s));
    EXPECT_FALSE(Contains(dir.LogLines(), "Mova Load failed!"));
}

TEST_F(Player, ReloadBeforeAnyFileLoadsTheDefaultPath) {
    MovaReload(s);
    EXPECT_FALSE(MovaMainLoop(s));
    // The request is used up even though the load failed, so a later frame does not try again
    // because of it.
    EXPECT_FALSE(s.bReloadRequested);
    EXPECT_EQ(s.strPlayPath, kDefaultPlayPath);
    EXPECT_EQ(s.strResourceFolder, "");
    EXPECT_TRUE(Contains(dir.LogLines(), "Mova Load failed!"));
}

TEST_F(Player, FinishedWithoutCompositionAndByTolerance) {
    EXPECT_TRUE(MovaIsPlayFinished(s));
    Load(2.0f);
    struct Case {
        float time;
        bool finished;
    } cases[] = {
        {2.0f, true}, {1.9995f, true}, {1.998f, false}, {0.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
    };
    // For a duration of 2, being 0.0005 short counts as finished and 0.002 short does not, so the
    // tolerance lies between. NaN on either side of the comparison means not finished.
    for (const Case& c : cases) {
        s.fCompositionTime = c.time;
        EXPECT_EQ(MovaIsPlayFinished(s), c.finished) << c.time;
    }
    s.pRoot->fTime[1] = std::numeric_limits<float>::quiet_NaN();
    s.fCompositionTime = 1.0f;
    EXPECT_FALSE(MovaIsPlayFinished(s));
}

TEST_F(Player, ClockStartsAtFirstFrameAndClampsToTheDuration) {
    Load(2.0f);
    EXPECT_FLOAT_EQ(FrameAt(1000), 0.0f);
    EXPECT_EQ(s.nStartTick, 1000u);
    EXPECT_FLOAT_EQ(FrameAt(1750), 0.75f);
    EXPECT_FALSE(MovaIsPlayFinished(s));
    // 5000 ms have passed since the start tick, but the time stops at the duration of 2 seconds.
    EXPECT_FLOAT_EQ(FrameAt(6000), 2.0f);
    EXPECT_TRUE(MovaIsPlayFinished(s));
}

TEST_F(Player, ClockSurvivesTickWrapAround) {
    Load(10.0f);
    FrameAt(0xFFFFFF00u);
    // Unsigned subtraction carries over the wrap: 0x00000100 - 0xFFFFFF00 = 0x200, which is 512
    // ms.
    EXPECT_FLOAT_EQ(FrameAt(0x00000100u), 0.512f);
}

TEST_F(Player, PauseHoldsTimeAndResumesFromIt) {
    Load(10.0f);
    FrameAt(1000);
    MovaSetPause(s, true, 1.5f);
    EXPECT_FLOAT_EQ(FrameAt(2000), 1.5f);
    EXPECT_FLOAT_EQ(FrameAt(9000), 1.5f);   // the wall clock goes on, the shown time does not
    MovaSetPause(s, false, 7.0f);
    EXPECT_FLOAT_EQ(s.fHeldTime, 1.5f);     // resuming keeps the held time
    // Time runs on from the last paused frame: 1.5 s plus the 250 ms since tick 9000. Counting
    // from the pause itself at about tick 2000 would give far more, and the 7.0 passed on resuming
    // is ignored.
    EXPECT_FLOAT_EQ(FrameAt(9250), 1.75f);
}

TEST_F(Player, PausedTimeIsClampedAndNeverNegative) {
    Load(1.0f);
    struct Case {
        float held;
        float shown;
    } cases[] = {{-3.0f, 0.0f}, {1.5f, 1.0f}, {0.25f, 0.25f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {1e30f, 1.0f}};
    uint32_t tick = 5000;
    for (const Case& c : cases) {
        MovaSetPause(s, true, c.held);
        EXPECT_FLOAT_EQ(FrameAt(tick += 100), c.shown) << c.held;
    }
}

TEST_F(Player, RestartPutsTheClockBackToZero) {
    Load(10.0f);
    FrameAt(1000);
    EXPECT_FLOAT_EQ(FrameAt(4000), 3.0f);
    MovaRestart(s);
    // The frame that handles the restart becomes the new zero, so tick 5000 then shows 0.5 s.
    EXPECT_FLOAT_EQ(FrameAt(4500), 0.0f);
    EXPECT_FALSE(s.bRestartRequested);
    EXPECT_FLOAT_EQ(FrameAt(5000), 0.5f);
}

TEST_F(Player, UnloadKeepsPauseTimeAndStrings) {
    Load(10.0f);
    MovaPlayFile(s, "a\\b.xml");
    MovaRestart(s);
    MovaReload(s);
    MovaSetPause(s, true, 2.0f);
    // Set by hand because no frame runs here; it gives the unload a time other than zero to
    // preserve.
    s.fCompositionTime = 2.0f;
    MovaUnLoad(s);
    EXPECT_EQ(s.pRoot, nullptr);
    EXPECT_FALSE(s.bPlayRequested || s.bReloadRequested || s.bRestartRequested);
    EXPECT_EQ(s.nStartTick, 0u);
    EXPECT_TRUE(s.bPaused);
    EXPECT_FLOAT_EQ(s.fHeldTime, 2.0f);
    EXPECT_FLOAT_EQ(s.fCompositionTime, 2.0f);
    EXPECT_EQ(s.strPlayPath, "a\\b.xml");
}

TEST_F(Player, CallbackIsStoredOnly) {
    int token = 0;
    MovaSetCallBack(s, &token);
    EXPECT_EQ(s.pHostCallback, &token);
    EXPECT_EQ(RecCallCount(), 0);
}

TEST_F(Player, ClockWaitsForImagesAndUnloadFreesTheRecords) {
    Load(10.0f);
    auto layer = std::make_unique<Node>();
    layer->strFileName = "logo.png";
    layer->pParent = s.pRoot;
    layer->fEndTime = 10.0f;
    s.pRoot->vecChildren.push_back(layer.get());
    s.pRoot->vecDrawList.push_back(layer.get());
    s.strResourceFolder = "intro\\";

    // While the bitmap cannot be created the loop answers false and the start tick stays 0.
    // Otherwise loading time would eat into the animation; here the clock starts at tick 500, on
    // the first frame with its image ready.
    RecSetTime(500);
    RecFailCreate("Vyr_MyBitmapCreate", 1);
    EXPECT_FALSE(MovaMainLoop(s));
    EXPECT_FALSE(MovaMainLoop(s));
    EXPECT_EQ(s.nStartTick, 0u);
    RecFailCreate("Vyr_MyBitmapCreate", 0);
    EXPECT_TRUE(MovaMainLoop(s));
    EXPECT_EQ(s.nStartTick, 500u);
    // The recorder prints strings escaped, so the single backslash of the path shows as two in
    // this raw literal.
    EXPECT_EQ(test::RecordedCalls("Vyr_MyBitmapCreate").back(),
              R"(Vyr_MyBitmapCreate("intro\\logo.png") -> bitmap#1 0x0)");

    MovaMainRender(s);
    EXPECT_EQ(QueuedRecords(s.drawList).size(), 1u);
    s.pRoot->vecChildren.clear();   // the layer is this test's to free
    MovaUnLoad(s);
    // Unloading empties both the queued records and the spare ones kept for reuse.
    EXPECT_TRUE(s.drawList.vecRecords.empty());
    EXPECT_TRUE(s.drawRecordPool.vecSpare.empty());
}

TEST_F(Player, RenderWithoutCompositionCallsNothing) {
    MovaMainRender(s);
    EXPECT_EQ(RecCallCount(), 0);
}

TEST_F(Player, RenderSavesSetsAndRestoresCameraAndViewport) {
    Load(1.0f);
    RecSetLogicViewport(1, 0, 0, 1920, 1080);
    MovaMainRender(s);
    std::vector<std::string> expected = {
        "Vyr_GameCameraSaveCurrent()",
        "Vyr_SaveLogicViewport()",
        "Vyr_ChangeViewportResolution(0, 0, 1280, 720, 0)",
        "Vyr_GameCameraSetType(0)",
        "Vyr_GameCameraSetNearFarPlane(1, 80000)",
        "Vyr_GameCameraSetFov(0)",
        "Vyr_GameCameraSet(0, 0, 0, 1)",
        "Vyr_GameCameraSet(0, 0, 0, 2)",
        "Vyr_ClearBuffer(1, 0, 0, 1)",
        "Vyr_GetLogicViewport() -> 1 (0, 0, 1920, 1080)",
        "Vyr_ChangeViewportResolution(0, 0, 1920, 1080, 0)",
        "Vyr_GameCameraRestoreLastSave()",
    };
    EXPECT_EQ(Calls(), expected);

    // Clearing first makes the count below cover the second frame alone. When the host reports no
    // viewport, the one resolution change left is the set-up, while the camera is still restored.
    RecClearCalls();
    RecSetLogicViewport(0, 0, 0, 0, 0);
    MovaMainRender(s);
    auto calls = Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("Vyr_ChangeViewportResolution", 0) == 0; }),
              1);
    EXPECT_EQ(calls.back(), "Vyr_GameCameraRestoreLastSave()");
}

}  // namespace
}  // namespace mova
