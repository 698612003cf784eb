/*
 * Checks the log's file name, line format, length limit and silent cases by writing into a fresh
 * work directory and reading the file back. Most tests pass a fixed time to LogAt, so both the
 * file name and the stamp can be compared exactly.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>

#include "log/log.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::WorkDir;

// std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2. The
// remaining fields stay zero.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Read as text: the log is a text file, with the platform's line ends.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Log, FileNamedByDateAndLineStampedUnpadded) {
    WorkDir dir("log-format");
    LogAt(At(2026, 3, 7, 9, 5, 3), "Mova Init Success!");
    auto file = dir.path() / "debug" / "Mova_2026_3_7.log";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadFile(file), "[9:5:3]Mova Init Success!\n");
}

TEST(Log, CallsEitherSideOfMidnightGoToTwoFiles) {
    WorkDir dir("log-midnight");
    LogAt(At(2026, 12, 31, 23, 59, 59), "before");
    LogAt(At(2027, 1, 1, 0, 0, 0), "after");
    EXPECT_EQ(ReadFile(dir.path() / "debug" / "Mova_2026_12_31.log"), "[23:59:59]before\n");
    EXPECT_EQ(ReadFile(dir.path() / "debug" / "Mova_2027_1_1.log"), "[0:0:0]after\n");
}

TEST(Log, ArgumentsAreFormattedAndLinesAppended) {
    WorkDir dir("log-append");
    LogAt(At(2026, 1, 2, 3, 4, 5), "get vyr module:%x %x %x", 0x10u, 0xabcu, 0u);
    // The argument holds conversion signs itself and must come out literally: formatting the
    // finished message a second time would read arguments that were not passed.
    LogAt(At(2026, 1, 2, 3, 4, 6), "Doesn't recognize identify:%s", "%s%n");
    EXPECT_EQ(ReadFile(dir.path() / "debug" / "Mova_2026_1_2.log"),
              "[3:4:5]get vyr module:10 abc 0\n[3:4:6]Doesn't recognize identify:%s%n\n");
}

TEST(Log, LongMessageIsCutToOneLineOf1023Characters) {
    WorkDir dir("log-long");
    std::string message(2000, 'x');
    LogAt(At(2026, 5, 6, 12, 30, 45), "%s", message.c_str());
    std::string text = ReadFile(dir.path() / "debug" / "Mova_2026_5_6.log");
    std::string stamp = "[12:30:45]";
    // The limit of 1023 includes the stamp but not the line end: the stamp takes 10 characters, so
    // 1013 of the 2000 x remain.
    ASSERT_EQ(text.size(), 1023u + 1u);
    EXPECT_EQ(text.substr(0, stamp.size()), stamp);
    EXPECT_EQ(text.substr(stamp.size(), 1023 - stamp.size()), std::string(1023 - stamp.size(), 'x'));
    EXPECT_EQ(text.back(), '\n');
}

TEST(Log, NothingWrittenWithoutDebugFolder) {
    WorkDir dir("log-nodebug", /*withDebugFolder=*/false);
    // The missing folder is what turns logging off; it must not be created on demand.
    Log("Mova Init Success!");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "debug"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat"
TEST(Log, NullFormatWritesNothing) {
    WorkDir dir("log-null");
    const char* none = nullptr;
    Log(none);
    LogAt(At(2026, 1, 1, 0, 0, 0), none);
    // The debug folder exists here, so not even an empty file may appear.
    EXPECT_TRUE(dir.LogFiles().empty());
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace mova
