/*
 * Checks how PrepareResources gives each layer the host objects its kind needs, and how IsFlat
 * decides between a bitmap and a textured quad. The walk is meant to be repeated: it creates what
 * is still absent, answers true once nothing is wanting, and leaves finished objects in place.
 * Tests refuse chosen creations, walk again and compare the recorded calls. Paths are built by
 * ResourcePath, tested here both directly and through the walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/resource_path.h"
#include "layer_tree.h"
#include "recorder.h"
#include "recording_api.h"
#include "render/node_resources.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::LayerTree;
using test::RecordedCalls;

class NodeResources : public ::testing::Test {
protected:
    void SetUp() override { RecReset(); }
    void TearDown() override { RecReset(); }
    bool Walk() { return PrepareResources(host, tree.root(), &tree.root(), folder); }

    test::WorkDir dir{"node-resources"};
    HostApi host = test::RecordingHostApi();
    LayerTree tree{1280, 720};
    std::string folder = "res\\";
};

// The quad is two triangles over a layer of 100 by 50. Its height runs along z and y stays 0,
// matching matDraw, where y and z are exchanged; z 50 pairs with texture coordinate 1 and z 0 with
// 0. An image's texture is set again on every walk, whereas a video's is not set by the walk at
// all.
TEST_F(NodeResources, ObjectsPerLayerKind) {
    struct Case {
        const char* what;
        const char* file;
        bool camera, video, in3D;
        std::vector<std::string> firstWalk;
        std::vector<std::string> laterWalk;
    } cases[] = {
        {"group", "", false, false, false, {}, {}},
        {"camera with a file", "a.png", true, false, true, {}, {}},
        {"flat image", "a.png", false, false, false,
         {R"(Vyr_MyBitmapCreate("res\\a.png") -> bitmap#1 0x0)"}, {}},
        {"image in 3D", "a.png", false, false, true,
         {R"(Vyr_Texture3DCreate("res\\a.png") -> texture#1 0x0)",
          "Vyr_Simple3DProcedureObjCreate(null, 0, 1, 5, 6) -> quad#2",
          "quad#2.SetGeometry(2, [0 0 50 100 0 50 100 0 0 100 0 0 0 0 0 0 0 50], "
          "[0 1 1 1 1 0 1 0 0 0 0 1])",
          "quad#2.SetTexture(texture#1)"},
         {"quad#2.SetTexture(texture#1)"}},
        {"flat video", "v.mp4", false, true, false, {"Vyr_MyBitmapCreateEmpty(100, 50) -> bitmap#1"},
         {}},
        {"video in 3D", "v.mp4", false, true, true,
         {"Vyr_MyBitmapCreateEmpty(100, 50) -> bitmap#1", "bitmap#1.GetTexture() -> texture#2",
          "Vyr_Simple3DProcedureObjCreate(null, 0, 1, 5, 6) -> quad#3",
          "quad#3.SetGeometry(2, [0 0 50 100 0 50 100 0 0 100 0 0 0 0 0 0 0 50], "
          "[0 1 1 1 1 0 1 0 0 0 0 1])"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecReset();
        // Each case gets its own tree, because the reset above restarts the object numbers and a
        // node from an earlier case would add calls to the log.
        LayerTree one{1280, 720};
        Node& layer = one.AddLayer(one.root(), c.file, c.in3D);
        layer.bIsCamera = c.camera;
        layer.bIsMp4 = c.video;
        EXPECT_TRUE(PrepareResources(host, one.root(), &one.root(), folder));
        EXPECT_EQ(RecordedCalls(), c.firstWalk);
        RecClearCalls();
        EXPECT_TRUE(PrepareResources(host, one.root(), &one.root(), folder));
        EXPECT_EQ(RecordedCalls(), c.laterWalk);
        if (c.video && c.in3D) {
            EXPECT_EQ(layer.pTexture, layer.pBitmap->GetTexture());
        }
    }
}

// A layer is flat only if neither it nor any node up its pParent links, short of the root, is in
// 3D. The document nesting in pOrigParent does not count: linked sits directly under the root
// there, yet is not flat because it hangs on layer3D.
TEST_F(NodeResources, FlatnessFollowsLinkedAncestorsBelowTheRoot) {
    tree.root().bIs3D = true;   // the composition's own flag never counts
    Node& flat = tree.AddLayer(tree.root(), "a.png");
    Node& layer3D = tree.AddLayer(tree.root(), "b.png", true);
    Node& group3D = tree.AddLayer(tree.root(), "", true);
    Node& grandchild = tree.AddLayer(tree.AddLayer(group3D), "c.png");
    // Nested under the root in the document, linked under the 3D layer.
    Node& linked = tree.AddLayer(tree.root(), "d.png");
    linked.pOrigParent = &tree.root();
    linked.pParent = &layer3D;

    EXPECT_TRUE(IsFlat(flat, &tree.root()));
    EXPECT_FALSE(IsFlat(layer3D, &tree.root()));
    EXPECT_FALSE(IsFlat(grandchild, &tree.root()));
    EXPECT_FALSE(IsFlat(linked, &tree.root()));
    // The answer is stored in the node, 1 for flat and 0 for not flat. That is why the changed
    // flags further down no longer alter it, and why bIs3D and the links must be final before the
    // first question.
    EXPECT_EQ(flat.nFlatState, 1);
    EXPECT_EQ(linked.nFlatState, 0);

    // Decided once for the life of the node.
    flat.bIs3D = true;
    group3D.bIs3D = false;
    EXPECT_TRUE(IsFlat(flat, &tree.root()));
    EXPECT_FALSE(IsFlat(grandchild, &tree.root()));
}

TEST_F(NodeResources, MissingImageHoldsReadinessButNotItsSiblings) {
    Node& a = tree.AddLayer(tree.root(), "a.png");
    Node& b = tree.AddLayer(tree.root(), "b.png");
    Node& c = tree.AddLayer(tree.root(), "c.png");
    // The second creation is b's. A refused one uses up no number, so c becomes bitmap#2 and b
    // gets bitmap#3 on the retry.
    RecFailNthCreate(2);
    EXPECT_FALSE(Walk());
    EXPECT_NE(a.pBitmap, nullptr);
    EXPECT_EQ(b.pBitmap, nullptr);
    EXPECT_NE(c.pBitmap, nullptr);
    RecClearCalls();
    EXPECT_TRUE(Walk());   // retried on the next walk, and only that one
    EXPECT_EQ(RecordedCalls(), std::vector<std::string>{R"(Vyr_MyBitmapCreate("res\\b.png") -> bitmap#3 0x0)"});
    // A failed creation is reported only through the walk's answer, not in the log.
    EXPECT_TRUE(dir.LogLines().empty());
}

// The texture is created before the quad and survives the quad's refusal. The second walk must
// build on it, so after both walks one texture has been made, not two.
TEST_F(NodeResources, RefusedQuadMakesNoGeometryAndIsRetried) {
    Node& layer = tree.AddLayer(tree.root(), "a.png", true);
    RecFailCreate("Vyr_Simple3DProcedureObjCreate", 1);
    EXPECT_FALSE(Walk());
    EXPECT_NE(layer.pTexture, nullptr);
    EXPECT_TRUE(RecordedCalls(".SetGeometry(").empty());
    EXPECT_TRUE(RecordedCalls(".SetTexture(").empty());
    RecFailCreate("Vyr_Simple3DProcedureObjCreate", 0);
    EXPECT_TRUE(Walk());
    EXPECT_EQ(RecCreated("texture"), 1);
    EXPECT_EQ(RecCreated("quad"), 1);
}

TEST_F(NodeResources, ResourcePathIsFolderThenFileName) {
    EXPECT_EQ(ResourcePath("data\\ui\\intro\\", "logo.png"), "data\\ui\\intro\\logo.png");
    EXPECT_EQ(ResourcePath("", "logo.png"), "logo.png");
    // The buffer may be reused between calls: its old text is replaced, not added to. The folder
    // has to bring its own closing backslash, as none is inserted.
    std::string out = "left over from before";
    EXPECT_STREQ(ResourcePath("x\\", "y.mp4", out), "x\\y.mp4");

    folder.clear();
    tree.AddLayer(tree.root(), "a.png");
    EXPECT_TRUE(Walk());
    EXPECT_EQ(RecordedCalls("Vyr_MyBitmapCreate"),
              std::vector<std::string>{R"(Vyr_MyBitmapCreate("a.png") -> bitmap#1 0x0)"});
}

}  // namespace
}  // namespace mova
