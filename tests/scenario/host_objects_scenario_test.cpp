// Host objects made by the loaded engine modules, called through their slots
// from this separately compiled module: every argument and answer must cross
// the module boundary intact, floats and one-byte truth values included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <mova/host_interface.h>

#include "recorder.h"
#include "scenario.h"

namespace mova::test {
namespace {

// Fetches factory functions from the engine modules by symbol name, calls the objects they return,
// and compares the recorder's text for each call with the arguments that went in. Entry yields a
// typed pointer that the tests check before use, and LastCall yields the newest recorded line.
// Objects are numbered in order of creation across all kinds, so both tests start from a reset,
// and moving a creation changes names such as quad#3 in the expected text.
template <typename Fn>
Fn Entry(const char* module, const char* name) {
    Fn fn = nullptr;
    void* p = SymbolOrNull(LoadModuleOrDie(module), name);
    // A void* has no portable cast to a function pointer, so the bytes are copied; the build stops
    // where the sizes differ.
    static_assert(sizeof(fn) == sizeof(p));
    std::memcpy(&fn, &p, sizeof(fn));
    return fn;
}

// With nothing recorded this is empty, so the comparison fails rather than reading index -1.
std::string LastCall() { return RecCallCount() ? RecCall(RecCallCount() - 1) : ""; }

TEST(HostObjects, SlotsCarryArgumentsAndAnswersAcrossModules) {
    RecReset();
    auto createEmpty = Entry<VyrMyBitmapCreateEmptyFn>(MOVA_PICTOR_PATH, "Vyr_MyBitmapCreateEmpty");
    auto createQuad = Entry<VyrSimple3DProcedureObjCreateFn>(MOVA_FIGURO_PATH, "Vyr_Simple3DProcedureObjCreate");
    auto viewport = Entry<VyrGetLogicViewportFn>(MOVA_PICTOR_PATH, "Vyr_GetLogicViewport");
    ASSERT_TRUE(createEmpty && createQuad && viewport);

    VyrBitmap* bitmap = createEmpty(320, 200);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 320);
    EXPECT_EQ(bitmap->Height(), 200);
    bitmap->Draw(-7, 9, 0, 0, 0, 254, 0, 5, 2, nullptr, 1.0f, 0.5f, 0.25f);
    EXPECT_EQ(LastCall(), "bitmap#1.Draw(-7, 9, 0, 0, 0, 254, 0, 5, 2, null, 1, 0.5, 0.25)");
    int pixel = 0;
    bitmap->CopyPixels(0, 0, 320, 200, &pixel);
    EXPECT_EQ(LastCall(), "bitmap#1.CopyPixels(0, 0, 320, 200, ptr)");
    // This takes number 2, which makes the quad below number 3. Asking twice must give the same
    // texture.
    VyrTexture* own = bitmap->GetTexture();
    EXPECT_EQ(bitmap->GetTexture(), own);

    VyrProcedure3D* quad = createQuad(nullptr, 0, 1, 5, 6);
    ASSERT_NE(quad, nullptr);
    quad->SetTexture(own);
    EXPECT_EQ(LastCall(), "quad#3.SetTexture(texture#2)");
    quad->SetColorFactors(0.375f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(LastCall(), "quad#3.SetColorFactors(0.375, 1, 1, 1)");
    // The identity comes first and a matrix with its translation in the last row second, so
    // swapped or transposed arguments would change the text.
    float first[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float second[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10.5f, -20.25f, 30, 1};
    quad->Draw(first, second, 5, 6);
    EXPECT_EQ(LastCall(),
              "quad#3.Draw([1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1], [2 0 0 0; 0 2 0 0; 0 0 2 0; 10.5 -20.25 30 1], 5, 6)");

    // A truth value is read from its low byte, both answers.
    int x = -1, y = -1, w = -1, h = -1;
    RecSetLogicViewport(1, 4, 5, 640, 480);
    EXPECT_TRUE(viewport(&x, &y, &w, &h));
    EXPECT_EQ(x + y + w + h, 4 + 5 + 640 + 480);
    RecSetLogicViewport(0, 0, 0, 0, 0);
    EXPECT_FALSE(viewport(&x, &y, &w, &h));

    // The texture gets no release here, yet the live count spans all kinds, so these two releases
    // must account for it.
    quad->Release();
    bitmap->Release();
    EXPECT_EQ(RecLive("*"), 0);
    EXPECT_EQ(RecFaults(), 0);
    RecReset();
}

TEST(HostObjects, VideoInstanceSlotsAcrossModules) {
    RecReset();
    auto instance = Entry<VyrVideoInstanceFn>(MOVA_VIDEO_PATH, "VyrVideoInstance");
    ASSERT_NE(instance, nullptr);
    VyrVideoDecoder* video = instance();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->HasOpenVideo());
    EXPECT_TRUE(video->Open("clip.mp4", 0));
    EXPECT_TRUE(video->HasOpenVideo());
    video->SeekMilliseconds(2500);
    EXPECT_EQ(LastCall(), "video.Seek(2500)");
    video->Play(1);
    EXPECT_EQ(LastCall(), "video.Play(1)");
    video->Close();
    EXPECT_FALSE(video->HasOpenVideo());
    RecReset();
}

}  // namespace
}  // namespace mova::test
