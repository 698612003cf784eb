/*
 * Calls the entries of the table that NullHostApi returns directly, with no player in between. The
 * file and image tests create what they need in a working folder of their own, and the Images
 * argument decides whether a missing image still yields an object. Bitmaps, textures and
 * procedures obtained from the table are given back through Release.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "null_host.h"
#include "work_dir.h"

namespace mova {
namespace {

using null_host::Images;
using null_host::NullHostApi;

TEST(NullHost, PackedFilesAreThePlainFilesThePlayerNames) {
    test::WorkDir dir("null-host-files", false);
    std::filesystem::create_directory("sub");
    std::ofstream("sub/a.txt", std::ios::binary) << "0123456789";
    const HostApi h = NullHostApi();

    VyrPakHandle handle = nullptr;
    ASSERT_EQ(h.PakFOpen("sub\\a.txt", &handle), 0);
    ASSERT_NE(handle, nullptr);
    // Origin 2 counts from the end, so the position is the file's length, 10. Then 4 from the
    // start and 2 more from the current position give 6, where "6789" is left.
    h.PakFSeek(handle, 0, 2);
    EXPECT_EQ(h.PakFTell(handle), 10);
    h.PakFSeek(handle, 4, 0);
    h.PakFSeek(handle, 2, 1);
    // Seven dashes and a terminator: reading at most 7 bytes leaves the terminator in place for
    // the string comparison.
    char bytes[8] = "-------";
    h.PAKFRead(bytes, 1, 7, handle);   // only four are left: the rest stays as it was
    EXPECT_STREQ(bytes, "6789---");
    h.PakFClose(handle);

    // The folder "sub" is in the list because on Linux fopen can open a folder for reading, so a
    // successful fopen does not prove there is a file.
    for (const char* missing : {"sub\\none.txt", "sub", "", static_cast<const char*>(nullptr)}) {
        // Starting from a non-null value shows that a failed open clears the handle itself.
        handle = reinterpret_cast<VyrPakHandle>(1);
        EXPECT_NE(h.PakFOpen(missing, &handle), 0);
        EXPECT_EQ(handle, nullptr);
    }
}

// The edge cases every copy of such a host used to answer its own way.
TEST(NullHost, ANullHandleReadsSeeksAndClosesNothing) {
    const HostApi h = NullHostApi();
    char byte = 'x';
    h.PAKFRead(&byte, 1, 1, nullptr);
    h.PakFSeek(nullptr, 5, 0);
    h.PakFClose(nullptr);
    EXPECT_EQ(byte, 'x');
    EXPECT_EQ(h.PakFTell(nullptr), -1);
}

TEST(NullHost, ImagesAreMadeForAnyPathOrOnlyForFilesThatExist) {
    test::WorkDir dir("null-host-images", false);
    std::ofstream("there.png") << "x";
    struct Case {
        Images images;
        const char* path;
        bool made;
    } cases[] = {
        {Images::kMadeForAnyPath, "absent.png", true},
        {Images::kMadeForAnyPath, "there.png", true},
        {Images::kRefusedWhenMissing, "absent.png", false},
        {Images::kRefusedWhenMissing, ".\\there.png", true},
        {Images::kRefusedWhenMissing, nullptr, false},
    };
    // The path ".\\there.png" is found only if the backslash is converted before the file is
    // looked up.
    for (const Case& c : cases) {
        const HostApi h = NullHostApi(c.images);
        VyrBitmap* bitmap = h.MyBitmapCreate(c.path);
        VyrTexture* texture = h.Texture3DCreate(c.path);
        EXPECT_EQ(bitmap != nullptr, c.made) << (c.path ? c.path : "null");
        EXPECT_EQ(texture != nullptr, c.made) << (c.path ? c.path : "null");
        if (bitmap) bitmap->Release();
        if (texture) texture->Release();
    }
}

TEST(NullHost, ObjectsKeepTheirSizeAndFreeWhatTheyOwn) {
    const HostApi h = NullHostApi();
    VyrBitmap* bitmap = h.MyBitmapCreateEmpty(64, 32);
    EXPECT_EQ(bitmap->Width(), 64);
    EXPECT_EQ(bitmap->Height(), 32);
    ASSERT_NE(bitmap->GetTexture(), nullptr);
    // Asking twice must give the same texture; it belongs to the bitmap, so it is not released
    // separately.
    EXPECT_EQ(bitmap->GetTexture(), bitmap->GetTexture());
    bitmap->Release();   // with its own texture
    h.Simple3DProcedureObjCreate(nullptr, 0, 1, 5, 6)->Release();

    // The starting values all differ from the expected ones, so the check passes only if all four
    // are written.
    int x = -1, y = -1, width = 0, height = 0;
    EXPECT_TRUE(h.GetLogicViewport(&x, &y, &width, &height));
    EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{0, 0, 1280, 720}));
}

}  // namespace
}  // namespace mova
