/*
 * Checks that DestroyNode gives back each host object a node holds once, and touches nothing that
 * belongs to its children. The recorder counts creations and releases, so after each run no object
 * may be live and no fault noted. Nodes are made with new and handed over; a test must not use one
 * after destroying it.
 */
#include <gtest/gtest.h>

#include <string>

#include "recorder.h"
#include "render/node_release.h"

namespace mova {
namespace {

class NodeRelease : public ::testing::Test {
protected:
    void SetUp() override { RecReset(); }
    void TearDown() override { RecReset(); }
};

TEST_F(NodeRelease, EachHostObjectIsReleasedExactlyOnce) {
    struct Case {
        const char* what;
        bool bitmap;
        int texture;   // 0 none, 1 the bitmap's own, 2 one of its own
        bool quad;
        int bitmaps, textures, quads;   // released
    } cases[] = {
        {"nothing", false, 0, false, 0, 0, 0},
        {"flat image", true, 0, false, 1, 0, 0},
        {"3D image", false, 2, true, 0, 1, 1},
        {"3D video: the bitmap's own texture", true, 1, true, 1, 0, 1},
        {"bitmap and an unrelated texture", true, 2, true, 1, 1, 1},
        {"quad alone", false, 0, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecReset();
        Node* node = new Node;
        if (c.bitmap) node->pBitmap = RecMyBitmapCreateEmpty(64, 32);
        // This texture belongs to the bitmap and goes with it, so the case expects no texture
        // release. Releasing it through pTexture too would give it back twice.
        if (c.texture == 1) node->pTexture = node->pBitmap->GetTexture();
        if (c.texture == 2) node->pTexture = RecTexture3DCreate("img\\a.png");
        if (c.quad) node->p3DObject = RecSimple3DProcedureObjCreate(nullptr, 0, 1, 5, 6);
        node->trackPos.pExprState = std::make_unique<ExprState>();
        node->trackAnchorPoint.pExprState = std::make_unique<ExprState>();
        DestroyNode(node, nullptr);
        EXPECT_EQ(RecReleased("bitmap"), c.bitmaps);
        EXPECT_EQ(RecReleased("texture"), c.textures);
        EXPECT_EQ(RecReleased("quad"), c.quads);
        EXPECT_EQ(RecLive("*"), 0);
        EXPECT_EQ(RecFaults(), 0);
    }
}

TEST_F(NodeRelease, ReleasesInTheirOrderAndLeavesChildrenAlone) {
    Node* child = new Node;
    child->pBitmap = RecMyBitmapCreateEmpty(1, 1);   // bitmap#1
    Node* node = new Node;
    // The child stands in both lists, and neither may lead to its destruction: whoever owns the
    // tree has to destroy each node itself.
    node->vecChildren.push_back(child);
    node->vecDrawList.push_back(child);
    node->pBitmap = RecMyBitmapCreateEmpty(2, 2);            // bitmap#2
    node->pTexture = RecTexture3DCreate("t");                // texture#3
    node->p3DObject = RecSimple3DProcedureObjCreate(nullptr, 0, 1, 5, 6);   // quad#4
    RecClearCalls();
    // The bitmap is asked for its texture before it is released, since afterwards it could not
    // answer. It names texture#5, not the node's texture#3, so texture#3 needs a release of its
    // own.
    DestroyNode(node, nullptr);
    std::vector<std::string> calls;
    for (int i = 0; i < RecCallCount(); ++i) calls.emplace_back(RecCall(i));
    std::vector<std::string> expected = {"bitmap#2.GetTexture() -> texture#5", "bitmap#2.Release()",
                                         "texture#3.Release()", "quad#4.Release()"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(RecLive("bitmap"), 1);   // the child's
    child->nWidth = 5;                 // and the child record is still there
    DestroyNode(child, nullptr);
    EXPECT_EQ(RecLive("*"), 0);
    EXPECT_EQ(RecFaults(), 0);
}

}  // namespace
}  // namespace mova
