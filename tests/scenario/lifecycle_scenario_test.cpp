// Loading, reloading and unloading a composition through the exports, with a
// document that uses every element the reader knows and its side data file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "documents.h"
#include "recorder.h"
#include "scenario.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace mova::test {
namespace {

// Plays one document through load, reload, failed load and unload, and judges the outcome by the
// host calls recorded, the lines logged and the exports' own answers. The suite writes the XML and
// its binary side file once, and the fixture unloads before and after each test. PlayFile and
// Reload only note what to do; the next MainLoop does the reading, so tests run a loop before they
// look at the result. The log is not cleared between tests, so a message is mostly checked by how
// much its count grew.
const Exports& M() { return Process().mova; }

// The library gets a backslash path although the file is written as anim/full.xml. Recorded calls
// show the backslash doubled, log lines show it single.
constexpr const char* kDocument = "anim\\full.xml";
constexpr int kSamples = 1000;

// Offsets of the side data file's blocks, as the document names them.
struct Blocks {
    // Each offset points at a block's record count, not at its first record.
    int32_t keys, samples, alpha;
};

// One integer leads the file, so the blocks start at 4. Two keys of four floats take 4 + 32 bytes,
// which puts the samples at 40; 1000 samples take 4 + 16000, which puts alpha at 16044. Alpha
// records hold a time and one value, the others a time and three.
Blocks WriteSideFile() {
    DataBytes bytes;
    bytes.Int(1);
    Blocks b;
    b.keys = bytes.Offset();
    bytes.Int(2).Floats({0, 0, 0, 0}).Floats({2, 100, 50, 0});
    b.samples = bytes.Offset();
    bytes.Int(kSamples);
    // Sample i lies at i / 500 s, so sample 500 is (500, 1000, 0) at 1 s and the last falls at
    // 1.998 s, inside the 2 s composition.
    for (int i = 0; i < kSamples; ++i) bytes.Floats({i / 500.0f, float(i), float(2 * i), 0});
    b.alpha = bytes.Offset();
    bytes.Int(3).Floats({0, 0}).Floats({1, 50}).Floats({2, 100});
    WriteFile("anim/full.data", bytes.bytes());
    return b;
}

// The leading space lets the attribute follow the category directly; offset 40 gives data="40 16".
std::string Data(int32_t offset) { return " data=\"" + std::to_string(offset) + " 16\""; }

void WriteFullDocument() {
    std::filesystem::create_directories("anim");
    // The side file comes first because the XML below embeds the offsets it returns.
    Blocks b = WriteSideFile();
    // Two entries are wrong on purpose: layer 3 names parent 9 while it sits under composition 0,
    // and skew is no known category. The first test expects one log line for each.
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<composition id="0">
  <name>Full</name><width>1280</width><height>720</height><time>0 2 0 0</time>
  <children>
    <layer id="1">
      <parent>0</parent><name>Camera 1</name><type_name>Camera</type_name>
      <camera_zoom>1866.67</camera_zoom><pos>640, 360, -1866.67</pos><anchorpoint>640, 360, 0</anchorpoint>
      <orientation>0, 0, 0</orientation><rotate>0, 0, 0</rotate>
    </layer>
    <layer id="2">
      <parent>0</parent><name>Logo</name><type_name>Footage</type_name><item_name>logo.png</item_name>
      <file_name>logo.png</file_name><time>0 2 0 0</time><pos>640, 360, 0</pos><scale>100, 100, 100</scale>
      <alpha>100</alpha><blending_mode>0</blending_mode><is_3d>1</is_3d>
      <keyframes category="pos">
        <frame><time>0</time><data>640, 360, 0</data><tan_in>0,0,0</tan_in><tan_out>10,0,0</tan_out>
          <flags>1</flags><interpolation_in>6612</interpolation_in><interpolation_out>6613</interpolation_out></frame>
        <frame><time>1.5</time><data>700, 360, 0</data></frame>
      </keyframes>
      <keyframes category="scale")" + Data(b.keys) + R"(/>
      <keyframes category="skew"><frame><time>0</time></frame></keyframes>
      <keyframes_serial category="pos")" + Data(b.samples) + R"(><expression>wiggle(2, 30)</expression></keyframes_serial>
      <keyframes_serial category="rotate"><frame><time>0</time><data>0</data></frame><frame><time>1</time><data>90</data></frame></keyframes_serial>
      <keyframes_serial category="alpha")" + Data(b.alpha) + R"(/>
      <keyframes_serial category="scale"><frame><time>0</time><data>100, 100, 100</data></frame></keyframes_serial>
      <children>
        <layer id="21"><parent>2</parent><name>Shine</name><file_name>shine.png</file_name></layer>
      </children>
    </layer>
    <layer id="3">
      <parent>9</parent><name>Clip</name><file_name>clip.mp4</file_name><is_mp4>1</is_mp4>
      <width>640</width><height>360</height><time>0.5 1.5 0 0</time><setted_parent>2</setted_parent>
      <keyframes_serial category="orientation"><frame><time>0</time><data>0, 45, 0</data></frame></keyframes_serial>
      <keyframes_serial category="anchorpoint"><frame><time>0</time><data>320, 180, 0</data></frame></keyframes_serial>
      <keyframes_serial category="rotateX"><frame><time>0</time><data>10</data></frame></keyframes_serial>
      <keyframes_serial category="rotateY"><frame><time>0</time><data>20</data></frame></keyframes_serial>
    </layer>
  </children>
</composition>
)";
    WriteFile("anim/full.xml", xml);
}

std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (int i = 0; i < RecCallCount(); ++i) calls.emplace_back(RecCall(i));
    return calls;
}

// Matches only at the start of a call, so a caller can leave off the arguments or the result it
// does not care about.
bool HasCall(const std::string& prefix) {
    for (const std::string& call : Calls()) {
        if (call.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Counts whole messages over the entire log, earlier tests included, so callers take a count
// beforehand and compare the growth.
int Logged(const std::string& message) {
    int count = 0;
    for (const std::string& line : Process().dir->LogLines()) count += LogMessage(line) == message;
    return count;
}

class Lifecycle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(M().MainInit("videos", nullptr));
        WriteFullDocument();
    }
    // Unloading before clearing keeps the releases of an earlier composition out of the calls a
    // test sees.
    void SetUp() override {
        M().UnLoad();
        RecClearCalls();
    }
    // Undoes what a test may leave behind: a held time, a loaded composition, and file recording
    // still off when an assertion ends the thousand cycles early.
    void TearDown() override {
        M().SetPause(false, 0.0f);
        M().UnLoad();
        RecSetRecordFileCalls(1);
    }
    // The viewport a render sets is the loaded root's size.
    static bool RendersAt(int width, int height) {
        // Discards everything recorded so far, so checks on a load's calls must come before this
        // one.
        RecClearCalls();
        M().MainRender();
        return HasCall("Vyr_ChangeViewportResolution(0, 0, " + std::to_string(width) + ", " +
                       std::to_string(height) + ", 0)");
    }
};

TEST_F(Lifecycle, PlayLoadsTheDocumentAndItsSideData) {
    int mismatches = Logged("if (!pNodeParent || pNodeParent->nId != nParentId)(0 9)");
    int unknown = Logged("Doesn't recognize identify:skew");
    M().PlayFile(kDocument);
    EXPECT_FALSE(HasCall("Vyr_PakFOpen"));   // nothing is read before the next loop
    EXPECT_TRUE(M().MainLoop());
    EXPECT_TRUE(HasCall("Vyr_PakFOpen(\"anim\\\\full.xml\") -> 0"));
    EXPECT_TRUE(HasCall("Vyr_PakFOpen(\"anim\\\\full.data\") -> 0"));
    bool blockRead = false;
    // Four floats a sample make 16000 bytes, so the call sought ends in ", 16000, 1)".
    for (const std::string& call : Calls()) blockRead |= call.ends_with(", " + std::to_string(kSamples * 16) + ", 1)");
    EXPECT_TRUE(blockRead) << "the sample block in one read";
    EXPECT_TRUE(RendersAt(1280, 720));
    EXPECT_FALSE(M().IsPlayFinished());
    // Held past the end, the time is clamped to the root's duration of 2 s.
    // (Pausing rather than advancing the clock: on Windows the library's
    // clock is the system's, not the test's.)
    M().SetPause(true, 5.0f);
    EXPECT_TRUE(M().MainLoop());
    EXPECT_TRUE(M().IsPlayFinished());
    // Being finished follows the held time and does not stick: just under 2 s the composition is
    // unfinished again.
    M().SetPause(true, 1.999f);
    EXPECT_TRUE(M().MainLoop());
    EXPECT_FALSE(M().IsPlayFinished());
    // Exactly one more, although the loop has run three times: the document is parsed once for one
    // PlayFile.
    EXPECT_EQ(Logged("if (!pNodeParent || pNodeParent->nId != nParentId)(0 9)"), mismatches + 1);
    EXPECT_EQ(Logged("Doesn't recognize identify:skew"), unknown + 1);
    EXPECT_EQ(Logged("mova read file:anim\\full.data failed"), 0);
}

TEST_F(Lifecycle, ReloadRebuildsAndUnloadFrees) {
    M().PlayFile(kDocument);
    // Holding the time past the end first gives the reload a finished state to reset.
    M().SetPause(true, 5.0f);
    ASSERT_TRUE(M().MainLoop());
    ASSERT_TRUE(M().IsPlayFinished());
    // The hold must go before the reload, or the time would stay at 5 s and the composition would
    // still count as finished.
    M().SetPause(false, 0.0f);

    RecClearCalls();
    M().Reload();
    EXPECT_TRUE(M().MainLoop());
    EXPECT_TRUE(HasCall("Vyr_PakFOpen(\"anim\\\\full.xml\") -> 0"));
    EXPECT_FALSE(M().IsPlayFinished());   // the clock starts again at 0
    EXPECT_TRUE(RendersAt(1280, 720));

    M().UnLoad();
    // With nothing loaded, playback counts as finished, the loop answers false and a render makes
    // no host call.
    EXPECT_TRUE(M().IsPlayFinished());
    EXPECT_FALSE(M().MainLoop());
    RecClearCalls();
    M().MainRender();
    EXPECT_EQ(RecCallCount(), 0);
    M().UnLoad();   // a second unload is harmless
}

TEST_F(Lifecycle, AFailedLoadAfterAGoodOneLeavesNothingLoaded) {
    M().PlayFile(kDocument);
    ASSERT_TRUE(M().MainLoop());
    int failures = Logged("Mova Load failed!");
    M().PlayFile("anim\\missing.xml");
    EXPECT_TRUE(RendersAt(1280, 720));   // the old composition stays until the next loop
    // The old composition is given up even though its replacement cannot be read; the empty render
    // below confirms it.
    EXPECT_FALSE(M().MainLoop());
    EXPECT_EQ(Logged("Mova Load failed!"), failures + 1);
    EXPECT_TRUE(M().IsPlayFinished());
    RecClearCalls();
    M().MainRender();
    EXPECT_EQ(RecCallCount(), 0);
    EXPECT_FALSE(M().MainLoop());   // and stays so, frame after frame
}

TEST_F(Lifecycle, AThousandLoadsAndUnloadsLeaveNothingBehind) {
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) {
            // The recorder keeps every file it opened until a reset; nothing
            // is loaded between cycles, so no host object is held.
            RecReset();
            RecSetRecordFileCalls(0);
        }
        // Odd cycles reload after an unload, which shows that UnLoad drops the composition but
        // keeps the path to play.
        if (i % 2 == 0) {
            M().PlayFile(kDocument);
        } else {
            M().Reload();   // the play path is still the document
        }
        ASSERT_TRUE(M().MainLoop()) << "cycle " << i;
        M().UnLoad();
    }
    RecSetRecordFileCalls(1);
#if defined(__SANITIZE_ADDRESS__)
    // Checks at this point, after the last unload, rather than at process exit. A leak gives a
    // non-zero answer and fails this test without ending the process.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
}  // namespace mova::test
