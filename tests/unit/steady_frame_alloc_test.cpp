// Frames in steady state allocate nothing: this executable counts every
// allocation and runs frames of a composition through a host and a video
// instance that themselves never allocate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "documents.h"
#include "null_host.h"
#include "layer_tree.h"
#include "recorder.h"
#include "render/node_resources.h"
#include "render/render_frame.h"
#include "session/player.h"
#include "video/video_player.h"
#include "work_dir.h"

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

class QuietVideoFrame final : public VyrVideoFrame {
public:
    // The size the quiet bitmaps answer.
    VyrTruth GetData(int* width, int* height, void** pixels) override {
        *width = 0;
        *height = 0;
        *pixels = &pixel;
        return true;
    }
    uint32_t pixel = 0;
};

class QuietVideo final : public VyrVideoDecoder {
public:
    VyrTruth Open(const char*, int) override { return open = true; }
    void Close() override { open = false; }
    void Play(int) override {}
    void Pause() override {}
    void Unused4() override {}
    void Unused5() override {}
    void Unused6() override {}
    void Unused7() override {}
    void Unused8() override {}
    void Unused9() override {}
    void Unused10() override {}
    void Unused11() override {}
    void Unused12() override {}
    VyrTruth SkipFrame() override { return false; }
    VyrVideoFrame* LockFrame() override { return &frame; }
    void UnlockFrame() override {}
    void Unused16() override {}
    void SeekMilliseconds(int) override {}
    VyrTruth HasOpenVideo() override { return open; }
    bool open = false;
    QuietVideoFrame frame;
};

QuietVideo gVideo;
VyrVideoDecoder* QuietVideoInstance() { return &gVideo; }
void QuietVideoInstanceDestroy() {}

// The process-wide player, bound to the quiet video instance for as long as
// the test runs.
class QuietVideoModule {
public:
    QuietVideoModule() : player_(GetVideoPlayer()) {
        player_.module.hModule = &gVideo;
        player_.module.Instance = QuietVideoInstance;
        player_.module.InstanceDestroy = QuietVideoInstanceDestroy;
        player_.module.pInstance = &gVideo;
    }
    ~QuietVideoModule() { player_ = VideoPlayer(); }

private:
    VideoPlayer& player_;
};

// Objects live as long as the test; made during warm-up, when allocating is allowed.
std::vector<std::unique_ptr<QuietBitmap>> gBitmaps;
std::vector<std::unique_ptr<QuietTexture>> gTextures;
std::vector<std::unique_ptr<QuietQuad>> gQuads;

// The null host, with objects that count their draws and are kept in the
// lists above.
HostApi QuietHost() {
    HostApi h = null_host::NullHostApi();
    h.MyBitmapCreate = [](const char*) -> VyrBitmap* {
        gBitmaps.push_back(std::make_unique<QuietBitmap>());
        return gBitmaps.back().get();
    };
    h.MyBitmapCreateEmpty = [](int, int) -> VyrBitmap* {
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
    // Files are read only while loading, when allocating is allowed.
    h.PakFOpen = RecPakFOpen;
    h.PakFClose = RecPakFClose;
    h.PAKFRead = RecPAKFRead;
    h.PakFSeek = RecPakFSeek;
    h.PakFTell = RecPakFTell;
    return h;
}

void FreeHostObjects() {
    gBitmaps.clear();
    gTextures.clear();
    gQuads.clear();
}

std::string Samples(const char* category, int count, float step, const char* (*value)(int),
                    const std::string& expression = "") {
    std::string xml = std::string("<keyframes_serial category=\"") + category + "\">";
    if (!expression.empty()) xml += "<expression>" + expression + "</expression>";
    for (int i = 0; i < count; ++i) {
        xml += "<frame><time>" + std::to_string(static_cast<double>(step * static_cast<float>(i))) +
               "</time><data>" + value(i) + "</data></frame>";
    }
    return xml + "</keyframes_serial>";
}

// The opening of a layer active all along, showing `file`.
std::string Layer(int id, const char* file) {
    return "<layer id=\"" + std::to_string(id) + "\"><time>0 100 0 0</time><file_name>" + file +
           "</file_name>";
}

// Every kind of animation a layer can have: a parent moving on a looped
// track, turned by a time product and an orientation track, fading; 3D
// layers linked under it with wiggles and scale tracks; flat layers fading;
// a turning video layer in 3D; a moving camera.
std::string AnimatedDocument() {
    std::string xml =
        "<comp id=\"0\"><width>1280</width><height>720</height><time>0 100 0 0</time><children>";
    xml += Layer(1, "a parent layer with a long file name.png") +
           "<is_3d>1</is_3d><keyframes category=\"pos\"><frame><time>0</time></frame>"
           "<frame><time>1</time></frame><frame><time>2</time></frame></keyframes>";
    xml += Samples("pos", 30, 2.0f / 29, [](int i) { return i % 2 ? "10,20,30" : "-40,50,60"; },
                   "loopOut(type=\"pingpong\",numKeys=0)");
    xml += "<keyframes_serial category=\"rotate\"><expression>time*45</expression></keyframes_serial>";
    xml += Samples("orientation", 30, 0.1f, [](int i) { return i % 3 ? "10,20,30" : "0,90,0"; });
    xml += Samples("alpha", 30, 0.1f, [](int i) { return i % 2 ? "20" : "90"; });
    xml += "</layer>";
    for (int id = 10; id < 30; ++id) {
        xml += Layer(id, "deep.png") + "<setted_parent>1</setted_parent><is_3d>1</is_3d><pos>0,0," +
               std::to_string(id * 7 % 23) + "</pos>";
        xml += Samples("pos", 0, 0, nullptr, "[wiggle(2,30)[0],wiggle(3,20)[1],wiggle(5,40)[2]]");
        xml += Samples("scale", 10, 0.5f, [](int i) { return i % 2 ? "50,50,100" : "150,100,100"; });
        xml += "</layer>";
    }
    for (int id = 40; id < 46; ++id) {
        xml += Layer(id, "flat.png");
        xml += Samples("alpha", 10, 0.5f, [](int i) { return i % 2 ? "0" : "100"; });
        xml += "</layer>";
    }
    xml += Layer(60, "a video layer with a long file name.mp4") + "<is_mp4>1</is_mp4><is_3d>1</is_3d>";
    xml += Samples("rotateY", 10, 1.0f, [](int i) { return i % 2 ? "30" : "-30"; });
    xml += "</layer>";
    xml += "<layer id=\"50\"><camera_zoom>360</camera_zoom>";
    xml += Samples("pos", 10, 1.0f, [](int i) { return i % 2 ? "640,360,-900" : "600,300,-1100"; });
    return xml + "</layer></children></comp>";
}

TEST(SteadyFrames, DrawWithoutAllocating) {
    test::StartCountingAllocations();
    auto probe = std::make_unique<int>(1);
    ASSERT_EQ(test::StopCountingAllocations(), 1u);   // the counting functions are the ones in use

    HostApi host = QuietHost();
    test::LayerTree tree{1280, 720};
    // Flat layers, then a long run of 3D layers (sorted by merging), one more
    // flat layer and a short trailing run.
    std::vector<Node*> layers3D;
    for (int i = 0; i < 10; ++i) tree.AddLayer(tree.root(), "flat.png");
    Node& group = tree.AddLayer(tree.root(), "", true);
    for (int i = 0; i < 40; ++i) layers3D.push_back(&tree.AddLayer(group, "deep.png"));
    tree.AddLayer(tree.root(), "flat.png");
    for (int i = 0; i < 5; ++i) layers3D.push_back(&tree.AddLayer(tree.root(), "near.png", true));

    CameraState camera;
    camera.vCameraEye = Vec3{0.0f, -1000.0f, 0.0f};
    Matrix4 identity;
    std::string folder = "a resource folder long enough to need storage\\";
    DrawList list;
    DrawRecordPool pool;
    auto frame = [&](int n) {
        // Depths change every frame, so every frame's runs are reordered.
        for (size_t i = 0; i < layers3D.size(); ++i) {
            WritableFrameOf(*layers3D[i]).matDraw.at(3, 1) = static_cast<float>((i * 37 + static_cast<size_t>(n) * 11) % 23);
        }
        PrepareResources(host, tree.root(), &tree.root(), folder);
        RenderFrame(host, &tree.root(), camera, identity, folder, 1.0f, list, pool, &GetVideoPlayer());
    };

    // Only the first frame grows the list, the pool and the sort's storage.
    frame(0);
    gDraws = 0;
    test::StartCountingAllocations();
    for (int n = 1; n < 11; ++n) frame(n);
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    EXPECT_EQ(gDraws, 10 * 56);

    FreeDrawRecords(list, pool);
    FreeHostObjects();
}

// The pool takes a frame's records back by exchanging storage when the frame
// took every spare: frames that draw fewer records than the one before, and
// then as many again, must still find room for every record everywhere.
TEST(SteadyFrames, DrawFewerThenAsManyWithoutAllocating) {
    HostApi host = QuietHost();
    test::LayerTree tree{1280, 720};
    std::vector<Node*> flat;
    for (int i = 0; i < 12; ++i) flat.push_back(&tree.AddLayer(tree.root(), "flat.png"));
    for (int i = 0; i < 4; ++i) tree.AddLayer(tree.root(), "near.png", true);

    CameraState camera;
    Matrix4 identity;
    const std::string folder = "a resource folder long enough to need storage\\";
    DrawList list;
    DrawRecordPool pool;
    // Frame n hides n % 4 * 3 of the flat layers (a flat layer at opacity 0 draws nothing).
    auto frame = [&](int n) {
        for (size_t i = 0; i < flat.size(); ++i) {
            WritableFrameOf(*flat[i]).fOpacity = i < static_cast<size_t>(n % 4 * 3) ? 0.0f : 100.0f;
        }
        PrepareResources(host, tree.root(), &tree.root(), folder);
        RenderFrame(host, &tree.root(), camera, identity, folder, 1.0f, list, pool, &GetVideoPlayer());
    };

    frame(0);
    gDraws = 0;
    test::StartCountingAllocations();
    for (int n = 1; n < 13; ++n) frame(n);
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    EXPECT_EQ(gDraws, 12 * 16 - 3 * (3 + 6 + 9));

    FreeDrawRecords(list, pool);
    FreeHostObjects();
}

// Whole frames of a loaded composition, as the host runs them: the loop
// (resource pass, clock, update pass over animated layers) and the render.
TEST(SteadyFrames, LoopAndRenderALoadedAnimationWithoutAllocating) {
    test::WorkDir dir("steady-frames", false);
    QuietVideoModule video;
    RecReset();
    RecSetRecordFileCalls(0);
    // Long enough that its resource folder and the layers' paths need storage.
    const char* document = "a document whose name is long enough.xml";
    test::WriteFile(document, AnimatedDocument());
    Session s;
    BindSessionToHost(s, QuietHost());
    MovaPlayFile(s, document);

    uint32_t tick = 1000;
    auto frame = [&] {
        tick += 250;   // four frames a second, across the loops and past the last samples
        RecSetTime(tick);
        bool looped = MovaMainLoop(s);
        MovaMainRender(s);
        return looped;
    };
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(frame());
    ASSERT_NE(s.pRoot, nullptr);
    ASSERT_EQ(gBitmaps.size(), 7u);
    ASSERT_EQ(gQuads.size(), 22u);
    ASSERT_TRUE(gVideo.open);
    gDraws = 0;
    test::StartCountingAllocations();
    for (int n = 0; n < 40; ++n) frame();
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    EXPECT_GE(gDraws, 40 * 22);   // every 3D layer in every frame, the flat ones while visible
    EXPECT_GT(s.fCompositionTime, 10.0f);
    EXPECT_EQ(s.camera.nCameraType, 1);

    MovaUnLoad(s);
    FreeHostObjects();
    RecReset();
}

}  // namespace
}  // namespace mova
