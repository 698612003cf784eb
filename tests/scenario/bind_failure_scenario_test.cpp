#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "recorder.h"
#include "scenario.h"

namespace mova::test {
namespace {

// This process loaded Pictor and Figuro but not Tessera.
TEST(BindFailure, MissingModuleFailsInitWithBothLines) {
    const Exports& m = Process().mova;
    EXPECT_FALSE(Process().bFirstInit);
    const auto& lines = Process().vecFirstInitLog;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(LogMessage(lines[0]), std::regex(R"(get vyr module:[0-9a-f]+ [0-9a-f]+ 0)")))
        << lines[0];
    std::smatch match;
    const std::string failure = LogMessage(lines[1]);
    ASSERT_TRUE(std::regex_match(failure, match,
                                 std::regex(R"(Get vyr dll failed\(-?\d+\):process id:(\d+), get vyr module:[0-9a-f]+ [0-9a-f]+ 0 )")))
        << lines[1];
    EXPECT_GT(std::stoul(match[1].str()), 0u);
    EXPECT_EQ(LogMessage(lines[2]), "Mova init vyr excute env failed!");

    // Never attempted again; later inits answer true, and nothing reaches the host.
    EXPECT_TRUE(m.MainInit("a", "b"));
    m.PlayFile("intro.xml");
    RecClearCalls();
    EXPECT_FALSE(m.MainLoop());
    m.MainRender();
    EXPECT_EQ(RecCallCount(), 0);
    EXPECT_TRUE(m.IsPlayFinished());
}

}  // namespace
}  // namespace mova::test
