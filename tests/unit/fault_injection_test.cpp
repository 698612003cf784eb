// Host create calls that fail: the k-th create of a load, for every k, and a
// seeded half of all frames or of all creates over 10,000 frames of loads,
// reloads, restarts and pauses. Each run is compared with the same run
// without failures: one frame after the last failure every object exists,
// no object is left over, and from then on the host receives exactly the
// calls the run without failures receives.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "documents.h"
#include "recorder.h"
#include "recording_api.h"
#include "session/player.h"
#include "work_dir.h"

namespace mova {
namespace {

using Calls = std::vector<std::string>;

// Every kind of layer that needs host objects, a camera, and a layer linked
// under another; the second document differs in its objects and timing.
const char* const kFirst = R"(<c id="0"><width>320</width><height>240</height><time>0 4 0 0</time><children>
 <l id="1"><file_name>flat.png</file_name><time>0 4 0 0</time><pos>10, 20, 0</pos>
  <keyframes_serial category="pos"><frame><time>0</time><data>0, 0, 0</data></frame>
   <frame><time>4</time><data>320, 240, 0</data></frame></keyframes_serial></l>
 <l id="2"><file_name>card.png</file_name><is_3d>1</is_3d><width>64</width><height>32</height><time>0 4 0 0</time>
  <keyframes_serial category="rotateY"><expression>time*90</expression></keyframes_serial>
  <children><l id="21"><file_name>inner.png</file_name><time>1 2 0 0</time></l></children></l>
 <l id="3"><file_name>clip.mp4</file_name><is_mp4>1</is_mp4><width>16</width><height>9</height><time>0 4 0 0</time></l>
 <l id="4"><file_name>clip3d.mp4</file_name><is_mp4>1</is_mp4><is_3d>1</is_3d><width>16</width><height>9</height>
  <time>0 4 0 0</time><setted_parent>2</setted_parent></l>
 <l id="5"><camera_zoom>400</camera_zoom><pos>160, 120, -400</pos><anchorpoint>160, 120, 0</anchorpoint></l>
</children></c>)";

const char* const kSecond = R"(<c id="0"><width>200</width><height>100</height><time>0 1.5 0 0</time><children>
 <l id="1"><file_name>a.png</file_name><time>0 1.5 0 0</time><alpha>50</alpha></l>
 <l id="2"><file_name>b.png</file_name><is_3d>1</is_3d><width>8</width><height>8</height><time>0.5 1 0 0</time></l>
</children></c>)";

// Object names as the order they first appear in, so that two runs that made
// their objects in different orders can be compared call by call.
Calls Canonical(const Calls& calls) {
    static const std::regex object("(bitmap|texture|quad)#([0-9]+)");
    std::map<std::string, std::string> names;
    Calls out;
    for (const std::string& call : calls) {
        std::string renamed;
        auto last = call.cbegin();
        for (std::sregex_iterator it(call.begin(), call.end(), object), end; it != end; ++it) {
            renamed.append(last, (*it)[0].first);
            auto [entry, added] = names.emplace(it->str(), "");
            if (added) entry->second = (*it)[1].str() + "@" + std::to_string(names.size());
            renamed += entry->second;
            last = (*it)[0].second;
        }
        renamed.append(last, call.cend());
        out.push_back(renamed);
    }
    return out;
}

int Creates(const Calls& calls) {
    int count = 0;
    for (const std::string& call : calls) count += call.find("Create") != std::string::npos;
    return count;
}

struct Live {
    int bitmaps, textures, quads;
    bool operator==(const Live&) const = default;
};
Live LiveNow() { return {RecLive("bitmap"), RecLive("texture"), RecLive("quad")}; }

class FaultInjection : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteFile("first.xml", kFirst);
        test::WriteFile("second.xml", kSecond);
    }
    void TearDown() override { RecReset(); }

    // A fresh recorder and session with `path` requested.
    void Start(const char* path) {
        RecReset();
        RecSetRecordFileCalls(0);
        s = Session();
        BindSessionToHost(s, test::RecordingHostApi());
        MovaPlayFile(s, path);
    }
    // One frame at `tick`: answers what the loop answered; `calls` gets what
    // the host received.
    bool Frame(uint32_t tick, Calls* calls = nullptr) {
        RecClearCalls();
        RecSetTime(tick);
        bool looped = MovaMainLoop(s);
        MovaMainRender(s);
        if (calls) *calls = test::RecordedCalls();
        return looped;
    }
    void UnloadAndExpectEverythingReleased() {
        MovaUnLoad(s);
        EXPECT_EQ(RecLive("*"), 0);
        EXPECT_EQ(RecFaults(), 0);
    }

    test::WorkDir dir{"faults", false};
    Session s;
};

// The k-th create call of a load fails, for every k up to the number the
// composition makes: that frame holds the clock, the next one makes what is
// missing, and from then on the frames are the frames of a load without the
// failure, shifted by the one frame that waited.
TEST_F(FaultInjection, EachCreateOfALoadFailingOnce) {
    constexpr int kFrames = 6;
    Start("first.xml");
    std::vector<Calls> reference(kFrames);
    for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(Frame(1000 + 40 * i, &reference[i]));
    const int creates = Creates(reference[0]);
    const Live objects = LiveNow();
    ASSERT_EQ(creates, 8);
    UnloadAndExpectEverythingReleased();

    for (int k = 1; k <= creates; ++k) {
        SCOPED_TRACE("create " + std::to_string(k) + " fails");
        Start("first.xml");
        RecFailNthCreate(k);
        Calls calls;
        EXPECT_FALSE(Frame(900, &calls));
        EXPECT_EQ(Creates(calls), creates);   // every other object is made all the same
        EXPECT_TRUE(Frame(1000, &calls));
        EXPECT_EQ(Creates(calls), 1);
        EXPECT_EQ(LiveNow(), objects);
        for (int i = 1; i < kFrames; ++i) {
            ASSERT_TRUE(Frame(1000 + 40 * i, &calls));
            EXPECT_EQ(Canonical(calls), Canonical(reference[i])) << "frame " << i;
        }
        UnloadAndExpectEverythingReleased();
    }
}

// One script of 10,000 frames: a document played, reloaded now and then,
// replaced by another and back, restarted, paused and resumed, the clock
// jumping ahead at times. Run once as it is and once with create calls
// failing (or the whole host hostile: then its files too), then 30 frames
// more without failures that begin with a restart (after a reload, where the
// files were hostile: what loaded from them is not the reference's).
class FailingFrames : public FaultInjection {
protected:
    static constexpr int kFailingFrames = 10000;
    static constexpr int kAfter = 30;

    enum class Failures { kNone, kHalfOfTheFrames, kHalfOfTheCreates, kHostileHost };

    struct Outcome {
        std::vector<Calls> after;   // the frames after the failures, the restart first
        Live objects{};             // after the restart frame
        bool restartLooped = false;
        int createsRefused = 0;
    };

    Outcome Run(Failures failures, bool reloadAfter = false) {
        Start("first.xml");
        std::mt19937 script(11);
        std::mt19937 coin(29);
        if (failures == Failures::kHalfOfTheCreates) RecFailCreatesAtRandom(29, 50);
        Outcome outcome;
        uint32_t tick = 5000;
        bool second = false;
        for (int i = 0; i < kFailingFrames; ++i) {
            if (failures == Failures::kHalfOfTheFrames) RecFailCreate("*", coin() % 2);
            if (failures == Failures::kHostileHost) HostileFrame(coin);
            uint32_t roll = script() % 1000;
            if (roll < 20) MovaReload(s);
            if (roll >= 20 && roll < 25) {
                second = !second;
                MovaPlayFile(s, second ? "second.xml" : "first.xml");
            }
            if (roll >= 25 && roll < 40) MovaRestart(s);
            if (roll >= 40 && roll < 50) MovaSetPause(s, true, static_cast<float>(script() % 5000) / 1000.0f);
            if (roll >= 50 && roll < 60) MovaSetPause(s, false, 0.0f);
            tick += roll >= 995 ? 20000 : 16;
            Calls calls;
            Frame(tick, &calls);
            for (const std::string& call : calls) outcome.createsRefused += call.ends_with("-> null");
        }
        RecFailCreate("*", 0);
        RecFailCreatesAtRandom(0, 0);
        RecSetReadLimit(-1);
        RecSetTellBias(0, 0);
        if (reloadAfter) MovaReload(s);
        MovaRestart(s);
        outcome.after.resize(kAfter);
        for (int i = 0; i < kAfter; ++i) {
            tick += 16;
            bool looped = Frame(tick, &outcome.after[i]);
            if (i == 0) {
                outcome.restartLooped = looped;
                outcome.objects = LiveNow();
            }
        }
        EXPECT_EQ(RecFaults(), 0);
        UnloadAndExpectEverythingReleased();
        return outcome;
    }

    // Every frame answers true as another non-zero byte; half of them fail
    // every create, and half of them (drawn apart) make the reads of the
    // files opened then short or empty and their tell off.
    static void HostileFrame(std::mt19937& coin) {
        RecFailCreate("*", coin() % 2);
        const bool hostile = coin() % 2;
        RecSetTrueByte(static_cast<unsigned char>(1 + coin() % 255));
        RecSetReadLimit(hostile ? static_cast<long>(coin() % 64) : -1);
        RecSetTellBias(hostile ? static_cast<long>(coin() % 200) - 100 : 0, static_cast<int>(coin() % 2));
    }

    void ExpectSameAsWithoutFailures(Failures failures) {
        const bool reloadAfter = failures == Failures::kHostileHost;
        Outcome reference = Run(Failures::kNone, reloadAfter);
        Outcome failed = Run(failures, reloadAfter);
        EXPECT_EQ(reference.createsRefused, 0);
        // Fewer on the hostile host: a frame that reads short loads nothing to create.
        EXPECT_GT(failed.createsRefused, reloadAfter ? 500 : 1000);
        EXPECT_TRUE(failed.restartLooped);
        EXPECT_EQ(failed.objects, reference.objects);
        for (int i = 1; i < kAfter; ++i) {
            EXPECT_EQ(Canonical(failed.after[i]), Canonical(reference.after[i])) << "frame " << i;
        }
    }
};

TEST_F(FailingFrames, HalfOfTheFramesFailEveryCreate) { ExpectSameAsWithoutFailures(Failures::kHalfOfTheFrames); }

TEST_F(FailingFrames, HalfOfTheCreatesFail) { ExpectSameAsWithoutFailures(Failures::kHalfOfTheCreates); }

TEST_F(FailingFrames, HostileHost) { ExpectSameAsWithoutFailures(Failures::kHostileHost); }

}  // namespace
}  // namespace mova
