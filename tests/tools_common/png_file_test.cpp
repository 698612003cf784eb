/*
 * Writes a 3 x 2 RGBA picture as PNG and reads it back, with and without alpha, then checks that
 * unreadable input and an unwritable path are reported through the error string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "png_file.h"

namespace mova {
namespace {

namespace fs = std::filesystem;

TEST(PngFile, WritesAndReadsBackWithOrWithoutAlpha) {
    const fs::path folder = fs::temp_directory_path() / ("mova-png-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::vector<uint8_t> rgba = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0, 9, 8, 7, 6, 1, 2, 3, 4, 200, 100, 50, 25};
    struct Case {
        bool withAlpha;
        std::vector<uint8_t> expected;
    } cases[] = {
        {true, rgba},
        {false, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 255, 1, 2, 3, 255, 200, 100, 50, 255}},
    };
    // The reader answers four bytes per pixel in both cases. Without alpha the first pixel, 255 0
    // 0 128, comes back as 255 0 0 255: its colour is not scaled by the lost alpha.
    for (const Case& c : cases) {
        const std::string path = (folder / (c.withAlpha ? "alpha.png" : "opaque.png")).string();
        std::string error;
        ASSERT_TRUE(tools::WritePngFile(path, 3, 2, rgba.data(), c.withAlpha, error)) << error;
        int width = 0, height = 0;
        std::vector<uint8_t> read;
        ASSERT_TRUE(tools::ReadPngFile(path, width, height, read, error)) << error;
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(read, c.expected);
    }

    std::ofstream(folder / "not.png") << "not a picture";
    for (const fs::path& bad : {folder / "not.png", folder / "absent.png"}) {
        int width = -1, height = -1;
        // Starts with one byte, so the check below shows that a failed read empties the vector.
        std::vector<uint8_t> read = {1};
        std::string error;
        EXPECT_FALSE(tools::ReadPngFile(bad.string(), width, height, read, error));
        EXPECT_TRUE(read.empty());
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    }
    std::string error;
    // The parent folder does not exist, and the writer must fail rather than create it.
    EXPECT_FALSE(tools::WritePngFile((folder / "no-such-folder" / "x.png").string(), 3, 2, rgba.data(), true, error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace mova
