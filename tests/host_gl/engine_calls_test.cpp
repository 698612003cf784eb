// The engine's viewport, camera save and restore, packed files and image
// files, as the library's render sequence and reader use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host_test_support.h"

namespace mova::test {
namespace {

namespace fs = std::filesystem;

// Creates a scratch folder with a "sub" folder in it and removes both when it goes out of scope.
// The name depends on the process alone, so two instances alive at once would share the folder,
// and the first to go would delete the other's files.
struct TempDir {
    fs::path path = fs::temp_directory_path() / UniqueName("mova_host_files_");
    TempDir() { fs::create_directories(path / "sub"); }
    ~TempDir() { fs::remove_all(path); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is returned. Folders in the name must exist already.
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

Pixel White(int, int) { return {255, 255, 255, 255}; }

TEST(EngineCalls, LogicViewportIsTheOutputUntilChangedAndRestoresFromTheSave) {
    HostSetOutputSize(64, 48);
    // Starting from -1 makes an output that was never written show up in the comparison.
    int x = -1, y = -1, w = -1, h = -1;
    ASSERT_TRUE(Vyr_GetLogicViewport(&x, &y, &w, &h));
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 64, 48}));

    Vyr_SaveLogicViewport();
    Vyr_ChangeViewportResolution(0, 0, 1280, 720, 0);
    ASSERT_TRUE(Vyr_GetLogicViewport(&x, &y, &w, &h));
    // The answer is still the saved 64 x 48, not the 1280 x 720 just set.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 64, 48}));
    EXPECT_FALSE(Vyr_GetLogicViewport(nullptr, &y, &w, &h));
}

TEST(EngineCalls, LogicViewportIsStretchedOverTheOutput) {
    // A 32 x 24 composition shown on a 64 x 48 output: twice the size.
    VyrBitmap* bitmap = MakeFilledBitmap(4, 4, MakeImage(4, 4, White));
    BeginFrame(64, 48);
    Vyr_ChangeViewportResolution(0, 0, 32, 24, 0);
    bitmap->Draw(2, 3, 0, 0, 0, 255, 0, 5, 6, nullptr, 1.0f, 0.5f, 0.5f);
    Frame f = ReadFrame();
    // Scaled by two, the bitmap's 4 x 4 pixels at (2, 3) cover x 4 to 11 and y 6 to 13. The first
    // two samples lie inside and (13, 15) just beyond; (2, 3) would be lit only if the position
    // were not scaled.
    EXPECT_TRUE(Near(f.At(5, 7), {255, 255, 255, 255})) << Text(f.At(5, 7));
    EXPECT_TRUE(Near(f.At(10, 12), {255, 255, 255, 255})) << Text(f.At(10, 12));
    EXPECT_TRUE(Near(f.At(13, 15), {0, 0, 0, 255})) << Text(f.At(13, 15));
    EXPECT_TRUE(Near(f.At(2, 3), {0, 0, 0, 255})) << Text(f.At(2, 3));
    bitmap->Release();
}

TEST(EngineCalls, CameraRestoreBringsBackTheSavedCamera) {
    // A white layer seen through a camera looking away from it, then through
    // the restored default camera.
    VyrBitmap* bitmap = MakeFilledBitmap(64, 48, MakeImage(64, 48, White));
    VyrProcedure3D* quad = MakeLayerQuad(64, 48);
    BeginFrame(64, 48);   // saves the default camera
    Vyr_GameCameraSetType(1);
    Vyr_GameCameraSetFov(40.0f);
    Vyr_GameCameraSet(32, 24, -100, 1);
    Vyr_GameCameraSet(32, 24, -200, 2);
    // Undoes the four camera calls above before anything is drawn, so the layer must fill the view
    // as if they had not been made.
    Vyr_GameCameraRestoreLastSave();
    quad->SetTexture(bitmap->GetTexture());
    quad->SetColorFactors(1, 1, 1, 1);
    quad->Draw(kIdentity, kIdentity, 5, 6);
    EXPECT_TRUE(Near(ReadFrame().At(32, 24), {255, 255, 255, 255}));

    // Saved again so that the restore at the end of the test puts the default camera back for the
    // tests that follow.
    Vyr_GameCameraSaveCurrent();
    Vyr_GameCameraSetType(1);
    Vyr_GameCameraSetFov(40.0f);
    Vyr_GameCameraSet(32, 24, -100, 1);
    Vyr_GameCameraSet(32, 24, -200, 2);
    // Only the host's frame is begun anew. BeginFrame would also start a library frame, which
    // saves the camera, and the last restore would then bring back the wrong one.
    HostBeginFrame();
    quad->Draw(kIdentity, kIdentity, 5, 6);
    EXPECT_TRUE(Near(ReadFrame().At(32, 24), {0, 0, 0, 255})) << "the layer is behind this camera";
    Vyr_GameCameraRestoreLastSave();
    quad->Release();
    bitmap->Release();
}

TEST(EngineCalls, ClearBufferClearsToTheBackground) {
    BeginFrame(64, 48, {10, 20, 30, 255});
    VyrBitmap* bitmap = MakeFilledBitmap(64, 48, MakeImage(64, 48, White));
    bitmap->Draw(0, 0, 0, 0, 0, 255, 0, 5, 6, nullptr, 1.0f, 0.5f, 0.5f);
    Vyr_ClearBuffer(1, 0, 0, 1);
    EXPECT_TRUE(Near(ReadFrame().At(1, 1), {10, 20, 30, 255}));
    bitmap->Release();
}

TEST(EngineCalls, PackedFilesArePlainFilesWithBackslashSeparators) {
    TempDir dir;
    dir.Write("sub/doc.xml", "<root>0123456789</root>");
    std::string path = dir.path.string() + "\\sub\\doc.xml";

    VyrPakHandle handle = nullptr;
    ASSERT_EQ(Vyr_PakFOpen(path.c_str(), &handle), 0);
    ASSERT_NE(handle, nullptr);
    // Origin 2 counts from the end, so the position is the file's length: 6 + 10 + 7 = 23 bytes.
    Vyr_PakFSeek(handle, 0, 2);
    EXPECT_EQ(Vyr_PakFTell(handle), 23);
    // Origin 0 counts from the start; 6 skips "<root>". Reading three bytes gives "012" and moves
    // the position to 9. The buffer's fourth byte stays zero and ends the string.
    Vyr_PakFSeek(handle, 6, 0);
    char buffer[4] = {};
    Vyr_PAKFRead(buffer, 1, 3, handle);
    EXPECT_EQ(std::string(buffer), "012");
    EXPECT_EQ(Vyr_PakFTell(handle), 9);
    Vyr_PakFClose(handle);

    for (const std::string& missing : {dir.path.string() + "\\sub\\none.xml", dir.path.string() + "\\sub"}) {
        // The handle starts out non-null to show that a failed open sets it to null. A folder must
        // fail just as a missing file does.
        handle = reinterpret_cast<VyrPakHandle>(1);
        EXPECT_NE(Vyr_PakFOpen(missing.c_str(), &handle), 0) << missing;
        EXPECT_EQ(handle, nullptr);
    }
    EXPECT_NE(Vyr_PakFOpen(nullptr, &handle), 0);
}

TEST(EngineCalls, ImagesThatCannotBeReadAnswerNullAndSayWhy) {
    TempDir dir;
    std::string text = dir.Write("sub/notes.png", "not an image at all");
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end. The 16 bytes are the PNG signature (8), a chunk length (4) and "IHDR" (4), so the file
    // looks like a PNG but stops before its header data.
    std::string truncated = dir.Write("sub/cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    std::string missing = (dir.path / "sub" / "none.png").string();

    // Messages left by earlier tests are dropped first, so that a path found below was reported by
    // these calls.
    HostClearFileErrors();
    for (const std::string& path : {text, truncated, missing}) {
        EXPECT_EQ(Vyr_MyBitmapCreate(path.c_str()), nullptr) << path;
        EXPECT_EQ(Vyr_Texture3DCreate(path.c_str()), nullptr) << path;
        EXPECT_NE(std::string(HostFileErrors()).find(path), std::string::npos) << path;
    }
    EXPECT_EQ(Vyr_MyBitmapCreate(nullptr), nullptr);
    EXPECT_EQ(Vyr_MyBitmapCreateEmpty(0, 10), nullptr);
    EXPECT_EQ(Vyr_MyBitmapCreateEmpty(-1, -1), nullptr);
    HostClearFileErrors();
    EXPECT_STREQ(HostFileErrors(), "");
}

}  // namespace
}  // namespace mova::test
