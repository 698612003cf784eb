// Frames in steady state allocate nothing: this executable counts every
// allocation and draws frames of a composition through a host that itself
// never allocates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "render/node_resources.h"
#include "render/render_frame.h"
#include "render_tree.h"

namespace mova {
namespace {

int gDraws = 0;

class QuietTexture final : public VyrTexture {
public:
    void Release() override {}
};

class QuietBitmap final : public VyrBitmap {
public:
    void Release() override {}
    VyrTexture* GetTexture() override { return &texture; }
    void Draw(int, int, int, int, int, int, int, int, int, void*, float, float, float) override { ++gDraws; }
    int Width() override { return 0; }
    int Height() override { return 0; }
    void CopyPixels(int, int, int, int, void*) override {}
    QuietTexture texture;
};

class QuietQuad final : public VyrProcedure3D {
public:
    void Release() override {}
    void SetTexture(VyrTexture*) override {}
    void SetColorFactors(float, float, float, float) override {}
    void Draw(const float*, const float*, int, int) override { ++gDraws; }
    void Unused4() override {}
    void SetGeometry(int, const float*, const float*) override {}
};

// Objects live as long as the test; made during warm-up, when allocating is allowed.
std::vector<std::unique_ptr<QuietBitmap>> gBitmaps;
std::vector<std::unique_ptr<QuietTexture>> gTextures;
std::vector<std::unique_ptr<QuietQuad>> gQuads;

HostApi QuietHost() {
    HostApi h;
    h.bBound = true;
    h.ChangeViewportResolution = [](int, int, int, int, int) {};
    h.GameCameraSaveCurrent = [] {};
    h.GameCameraRestoreLastSave = [] {};
    h.SaveLogicViewport = [] {};
    h.GetLogicViewport = [](int* x, int* y, int* w, int* hh) {
        *x = *y = 0;
        *w = 1280;
        *hh = 720;
        return true;
    };
    h.GameCameraSetType = [](int) {};
    h.GameCameraSetFov = [](float) {};
    h.GameCameraSet = [](float, float, float, int) {};
    h.GameCameraSetNearFarPlane = [](float, float) {};
    h.ClearBuffer = [](int, int, int, int) {};
    h.MyBitmapCreate = [](const char*) -> VyrBitmap* {
        gBitmaps.push_back(std::make_unique<QuietBitmap>());
        return gBitmaps.back().get();
    };
    h.Texture3DCreate = [](const char*) -> VyrTexture* {
        gTextures.push_back(std::make_unique<QuietTexture>());
        return gTextures.back().get();
    };
    h.Simple3DProcedureObjCreate = [](void*, int, int, int, int) -> VyrProcedure3D* {
        gQuads.push_back(std::make_unique<QuietQuad>());
        return gQuads.back().get();
    };
    return h;
}

TEST(SteadyFrames, DrawWithoutAllocating) {
    test::StartCountingAllocations();
    auto probe = std::make_unique<int>(1);
    ASSERT_EQ(test::StopCountingAllocations(), 1u);   // the counting functions are the ones in use

    HostApi host = QuietHost();
    test::NodeTree tree;
    // Flat layers, then a long run of 3D layers (sorted by merging), one more
    // flat layer and a short trailing run.
    std::vector<Node*> layers3D;
    for (int i = 0; i < 10; ++i) tree.Add(tree.root(), "flat.png");
    Node& group = tree.Add(tree.root(), "", true);
    for (int i = 0; i < 40; ++i) layers3D.push_back(&tree.Add(group, "deep.png"));
    tree.Add(tree.root(), "flat.png");
    for (int i = 0; i < 5; ++i) layers3D.push_back(&tree.Add(tree.root(), "near.png", true));

    CameraState camera;
    camera.vCameraEye = Vec3{0.0f, -1000.0f, 0.0f};
    Matrix4 identity;
    std::string folder = "a resource folder long enough to need storage\\";
    DrawList list;
    DrawRecordPool pool;
    auto frame = [&](int n) {
        // Depths change every frame, so every frame's runs are reordered.
        for (size_t i = 0; i < layers3D.size(); ++i) {
            layers3D[i]->matDraw.at(3, 1) = static_cast<float>((i * 37 + static_cast<size_t>(n) * 11) % 23);
        }
        PrepareResources(host, tree.root(), &tree.root(), folder);
        RenderFrame(host, &tree.root(), camera, identity, folder, 1.0f, list, pool);
    };

    for (int n = 0; n < 3; ++n) frame(n);
    gDraws = 0;
    test::StartCountingAllocations();
    for (int n = 3; n < 13; ++n) frame(n);
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    EXPECT_EQ(gDraws, 10 * 56);

    FreeDrawRecords(list, pool);
    gBitmaps.clear();
    gTextures.clear();
    gQuads.clear();
}

}  // namespace
}  // namespace mova
