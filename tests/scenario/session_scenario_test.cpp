/*
 * Checks the library's session behaviour through its exports: what the first init returned and
 * logged, the idle state, empty file names and teardown. The tests share one loaded library, one
 * log and one recorder with the whole process. They therefore unload or clear before measuring, or
 * compare counts taken before and after a call.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "recorder.h"
#include "scenario.h"

namespace mova::test {
namespace {

const Exports& M() { return Process().mova; }

// Numbers are not zero-padded; tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 gives
// Mova_2024_3_5.log.
std::string TodaysLogName() {
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    return "Mova_" + std::to_string(local.tm_year + 1900) + "_" + std::to_string(local.tm_mon + 1) + "_" +
           std::to_string(local.tm_mday) + ".log";
}

TEST(Session, InitBindsTheLoadedEngineModules) {
    EXPECT_TRUE(Process().bFirstInit);
    auto files = Process().dir->LogFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string(), TodaysLogName());
    // Uses the snapshot taken right after the first init, so lines.back() stays the success line
    // whatever other tests have logged since.
    const auto& lines = Process().vecFirstInitLog;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d{1,2}:\d{1,2}:\d{1,2}\]get vyr module:[0-9a-f]+ [0-9a-f]+ [0-9a-f]+)")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex(R"(\[\d{1,2}:\d{1,2}:\d{1,2}\]Mova Init Success!)")))
        << lines.back();
    EXPECT_TRUE(M().MainInit(nullptr, nullptr));   // later calls succeed without binding again
}

TEST(Session, VersionAndNothingPlayingWithoutAFile) {
    EXPECT_STREQ(M().GerVersion(), "MovaRenderDll 1.02");
    M().UnLoad();
    EXPECT_TRUE(M().IsPlayFinished());
    // Cleared after the unload, so that only calls made by MainLoop and MainRender are counted.
    RecClearCalls();
    EXPECT_FALSE(M().MainLoop());
    M().MainRender();
    EXPECT_EQ(RecCallCount(), 0);
}

TEST(Session, EmptyFileNameIsLogged) {
    auto count = [] {
        int n = 0;
        for (const auto& line : Process().dir->LogLines()) n += LogMessage(line) == "MovaPlayFile file name is empty.";
        return n;
    };
    // The log outlives each test, so only the growth is compared: one line for the empty name and
    // one for null.
    int before = count();
    M().PlayFile("");
    M().PlayFile(nullptr);
    EXPECT_EQ(count(), before + 2);
    EXPECT_FALSE(M().MainLoop());
}

TEST(Session, DestoryIsUnLoadUnderItsSecondName) {
    EXPECT_EQ(reinterpret_cast<void*>(M().Destory), reinterpret_cast<void*>(M().UnLoad));
    M().SetCallBack(nullptr);
    M().OnResetDevice();
    M().SetPause(true, 1.0f);
    M().SetPause(false, 0.0f);
    M().Restart();
    M().UnLoad();
    EXPECT_TRUE(M().IsPlayFinished());
}

}  // namespace
}  // namespace mova::test
