// Lost and reset devices: what the host owns is recreated, the library's
// objects live on, and the picture after a reset is the picture before it.
#include <gtest/gtest.h>

#include <string>

#include "d3d9_host.h"
#include "host_test_support.h"
#include "library.h"

namespace mova::test {
namespace {

Pixel Gradient(int x, int y) { return {x * 16, y * 20, 200, 128 + x * 8}; }

int gCallbacks = 0;
Exports gExports;

void CountReset() { ++gCallbacks; }
void LibraryReset() {
    ++gCallbacks;
    gExports.OnResetDevice();
}

struct ResetCallback {
    explicit ResetCallback(D3d9HostResetCallback callback) {
        gCallbacks = 0;
        D3d9HostSetResetCallback(callback);
    }
    ~ResetCallback() { D3d9HostSetResetCallback(nullptr); }
};

// A half-transparent bitmap, blended, beside a quad through the default
// camera: a reset that forgot a render state changes one of them.
Frame DrawScene(VyrBitmap* bitmap, VyrProcedure3D* quad) {
    BeginFrame(64, 48, {30, 60, 90, 255});
    bitmap->Draw(3, 5, 0, 0, 0, 200, 0, 5, 6, nullptr, 1.0f, 0.5f, 0.5f);
    bitmap->Draw(20, 5, 0, 0, 0, 254, 0, 5, 2, nullptr, 1.0f, 0.5f, 0.5f);
    quad->SetTexture(bitmap->GetTexture());
    quad->SetColorFactors(0.5f, 1.0f, 1.0f, 1.0f);
    quad->Draw(kIdentity, TranslatedDrawMatrix(36, 20, 0).data(), 5, 6);
    return ReadFrame();
}

void ExpectSameFrame(const Frame& before, const Frame& after) {
    ASSERT_FALSE(before.rgba.empty());
    ASSERT_EQ(after.rgba.size(), before.rgba.size()) << "the output did not come back";
    int differing = 0;
    for (size_t i = 0; i < before.rgba.size(); ++i) differing += before.rgba[i] != after.rgba[i];
    EXPECT_EQ(differing, 0) << "channels that differ after the reset";
}

TEST(DeviceReset, HostObjectsAndStatesSurviveAReset) {
    ResetCallback callback(CountReset);
    VyrBitmap* bitmap = MakeFilledBitmap(12, 10, MakeImage(12, 10, Gradient));
    VyrProcedure3D* quad = MakeLayerQuad(12, 10);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(quad, nullptr);
    Frame before = DrawScene(bitmap, quad);
    ASSERT_TRUE(Near(before.At(4, 6), {30 + 0, 60 + 0, 90, 255}, 120)) << "the scene was drawn";

    int resets = D3d9HostResetCount();
    ASSERT_TRUE(D3d9HostResetDevice()) << D3d9HostLastError();
    EXPECT_EQ(D3d9HostResetCount(), resets + 1);
    EXPECT_EQ(gCallbacks, 1);
    ExpectSameFrame(before, DrawScene(bitmap, quad));

    // Pixels copied in after the reset land as before it.
    bitmap->CopyPixels(0, 0, 12, 10, MakeImage(12, 10, Gradient).data());
    ExpectSameFrame(before, DrawScene(bitmap, quad));
    quad->Release();
    bitmap->Release();
}

// The library plays a 3D composition with a camera, paused half-way; the
// device is reset between two frames and the library told, as a game does.
TEST(DeviceReset, PlaybackLooksTheSameAfterAReset) {
    void* library = LoadModuleOrDie(MOVA_LIBRARY_PATH);
    LoadModuleOrDie("Tessera.dll");
    gExports = ResolveExports(library);
    ASSERT_TRUE(gExports.complete());
    ResetCallback callback(LibraryReset);

    ASSERT_TRUE(gExports.MainInit(nullptr, nullptr));
    gExports.PlayFile(MOVA_SOURCE_DIR "/examples/camera3d/camera3d.xml");
    bool playing = false;
    for (int i = 0; i < 3 && !playing; ++i) playing = gExports.MainLoop();
    ASSERT_TRUE(playing) << HostFileErrors();
    gExports.SetPause(true, 0.9f);

    auto frame = [] {
        gExports.MainLoop();
        D3d9HostSetOutputSize(320, 180);
        D3d9HostSetBackground(0, 0, 0, 255);
        D3d9HostBeginFrame();
        gExports.MainRender();
        return ReadFrame();
    };
    Frame before = frame();
    int lit = 0;
    for (size_t i = 0; i < before.rgba.size(); i += 4) lit += before.rgba[i] + before.rgba[i + 1] > 40;
    ASSERT_GT(lit, 1000) << "the composition was drawn";

    ASSERT_TRUE(D3d9HostResetDevice()) << D3d9HostLastError();
    EXPECT_EQ(gCallbacks, 1);
    ExpectSameFrame(before, frame());
    gExports.Destory();
}

}  // namespace
}  // namespace mova::test
