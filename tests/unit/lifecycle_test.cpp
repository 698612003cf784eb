/*
 * Writes small XML compositions into a work directory, opens them with OpenComposition and checks
 * the linked node tree, the session's maps and the log. One Session is shared by the fixture's
 * helpers, which read whatever composition it holds at that moment. Tests that count releases keep
 * to one order: open, RecReset, AttachBitmaps, unload, so that the recorder starts from the
 * bitmaps alone. The order of siblings moved by a link depends on heap addresses, so the
 * expectations either allow for both orders or do not depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "documents.h"
#include "model/tree.h"
#include "recorder.h"
#include "recording_api.h"
#include "session/lifecycle.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::WorkDir;

// The context must be the vector that Nodes passes to WalkTree; the cast is unchecked.
void Collect(Node* node, void* context) { static_cast<std::vector<Node*>*>(context)->push_back(node); }

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        RecReset();
        s.host = test::RecordingHostApi();
        s.strPlayPath = "doc.xml";
    }
    // Runs also after tests that have already unloaded, so it relies on a repeated unload being
    // harmless, which UnloadDestroysEveryNodeOnceChildrenFirst checks.
    void TearDown() override {
        UnloadComposition(s);
        RecReset();
    }
    // Overwrites the same file each time, so one test can open several documents in turn. It loads
    // what strPlayPath names, so a test that changes the path must put it back before calling
    // this.
    bool Open(const std::string& xml) {
        test::WriteFile("doc.xml", xml);
        return OpenComposition(s);
    }
    // Every node, children before parents.
    std::vector<Node*> Nodes() {
        std::vector<Node*> nodes;
        // After an unload or a failed load pRoot is null and the list comes back empty.
        if (s.pRoot) WalkTree(s.pRoot, Collect, &nodes);
        return nodes;
    }
    // Searches the tree itself and not s.mapIds, so the map can be checked against it. With
    // duplicate ids it gives the first node in walk order, a descendant before its ancestor.
    Node* ById(int32_t id) {
        for (Node* n : Nodes()) {
            if (n->nId == id) return n;
        }
        return nullptr;
    }
    // One recording bitmap per node, created in walk order (bitmap#1 first).
    void AttachBitmaps() {
        for (Node* n : Nodes()) n->pBitmap = RecMyBitmapCreateEmpty(n->nId, 0);
    }
    // Counts over the whole log of the work directory, which grows with every load of a test;
    // compare with an earlier count to judge one load. rfind with position 0 can match only at the
    // start, so each line adds 0 or 1.
    int Logged(const std::string& prefix) const {
        int count = 0;
        for (const std::string& line : dir.LogLines()) count += test::LogMessage(line).rfind(prefix, 0) == 0;
        return count;
    }
    // Takes the raw line, since whatever stands at its front does not change how it ends.
    int LoggedEnding(const std::string& suffix) const {
        int count = 0;
        for (const std::string& line : dir.LogLines()) count += line.ends_with(suffix);
        return count;
    }
    // The tree is a tree: every node is held by exactly one list, by the
    // node that pParent names.
    void ExpectSoundTree(size_t nodes) {
        std::vector<Node*> all = Nodes();
        EXPECT_EQ(all.size(), nodes);
        // A node held by two lists is walked twice and stands twice in the vector but once in the
        // set, so the sizes would differ.
        EXPECT_EQ(std::set<Node*>(all.begin(), all.end()).size(), all.size());
        for (Node* n : all) {
            for (Node* child : n->vecChildren) EXPECT_EQ(child->pParent, n) << child->nId;
        }
        EXPECT_LE(SubtreeHeight(s.pRoot), kMaxTreeDepth);
    }

    WorkDir dir{"lifecycle"};
    Session s;
};

TEST_F(Lifecycle, LinkingMovesALayerUnderItsSettedParent) {
    ASSERT_TRUE(Open(
        "<l id=\"0\"><children>"
        "<l id=\"1\"><children><l id=\"11\"/></children></l>"
        "<l id=\"2\"><setted_parent>1</setted_parent><children><l id=\"21\"/></children></l>"
        "<l id=\"3\"><setted_parent>-1</setted_parent></l>"
        "<l id=\"4\"><setted_parent>99</setted_parent></l>"
        "</children></l>"));
    Node *root = s.pRoot, *a = ById(1), *a1 = ById(11), *b = ById(2), *b1 = ById(21), *c = ById(3), *d = ById(4);
    EXPECT_EQ(a->vecChildren, (std::vector<Node*>{a1, b}));
    EXPECT_EQ(root->vecChildren, (std::vector<Node*>{a, c, d}));
    EXPECT_EQ(b->pParent, a);
    EXPECT_EQ(b->pOrigParent, root);
    EXPECT_EQ(b->vecChildren, (std::vector<Node*>{b1}));   // the subtree moves along
    // pOrigParent is set just for layers that were moved. Both -1, which names no parent, and 99,
    // which no node has, leave it null and the layer in place.
    EXPECT_EQ(c->pOrigParent, nullptr);
    EXPECT_EQ(d->pOrigParent, nullptr);
    EXPECT_EQ(d->pParent, root);
    // The drawing lists keep the document's nesting.
    EXPECT_EQ(root->vecDrawList, (std::vector<Node*>{a, b, c, d}));
    EXPECT_EQ(a->vecDrawList, (std::vector<Node*>{a1}));
    EXPECT_EQ(b->vecDrawList, (std::vector<Node*>{b1}));
    // Ids 0, 1, 11, 2, 21, 3 and 4.
    EXPECT_EQ(s.mapIds.size(), 7u);
    EXPECT_EQ(s.mapIds.at(2), b);
    EXPECT_TRUE(s.mapLinks.empty());
    EXPECT_NE(s.pNoiseTable, nullptr);
    EXPECT_EQ(s.matIdentity.m[15], 1.0f);
    EXPECT_FALSE(s.bVideoPresent);
    ExpectSoundTree(7);
    // An unknown parent id such as 99 is passed over without a refusal in the log.
    EXPECT_EQ(Logged("setted_parent refused"), 0);
}

// Every moved layer leaves its place and goes to the end of its new
// parent's list, also when that is the list it was read into; the others
// keep their order.
TEST_F(Lifecycle, MovedLayersLeaveTheirPlaceAndGoLast) {
    ASSERT_TRUE(Open(
        "<l id=\"0\"><children>"
        "<l id=\"1\"><children><l id=\"11\"/></children></l>"
        "<l id=\"2\"><setted_parent>0</setted_parent></l>"
        "<l id=\"3\"/>"
        "<l id=\"4\"><setted_parent>1</setted_parent></l>"
        "<l id=\"5\"><setted_parent>0</setted_parent></l>"
        "<l id=\"6\"/>"
        "</children></l>"));
    Node *root = s.pRoot, *a = ById(1), *b = ById(2), *d = ById(4), *e = ById(5);
    std::vector<Node*> expected = {a, ById(3), ById(6)};
    // Moved in the order of their addresses: b and e were created in that order.
    if (b < e) {
        expected.insert(expected.end(), {b, e});
    } else {
        expected.insert(expected.end(), {e, b});
    }
    EXPECT_EQ(root->vecChildren, expected);
    EXPECT_EQ(a->vecChildren, (std::vector<Node*>{ById(11), d}));
    // Naming the parent it already has still counts as a move: the original and the current parent
    // are then the same node.
    EXPECT_EQ(b->pOrigParent, root);
    EXPECT_EQ(b->pParent, root);
    EXPECT_EQ(d->pOrigParent, root);
    ExpectSoundTree(8);
}

TEST_F(Lifecycle, DuplicateIdsResolveToTheFirstNodeInWalkOrder) {
    ASSERT_TRUE(Open(
        "<l id=\"0\"><children>"
        "<l id=\"5\"><children><l id=\"5\"><width>1</width></l></children></l>"   // a descendant before its ancestor
        "<l id=\"7\"><width>2</width></l><l id=\"7\"/>"                            // an earlier sibling first
        "<l id=\"8\"><setted_parent>5</setted_parent></l>"
        "<l id=\"9\"><setted_parent>7</setted_parent></l>"
        "</children></l>"));
    // Reached by position, because an id lookup cannot tell the two nodes of id 5 apart. The links
    // of 8 and 9 only append to lists, so these positions hold after linking.
    Node* inner = s.pRoot->vecChildren[0]->vecChildren.at(0);
    Node* first7 = s.pRoot->vecChildren[1];
    EXPECT_EQ(s.mapIds.at(5), inner);
    EXPECT_EQ(s.mapIds.at(7), first7);
    EXPECT_EQ(ById(8)->pParent, inner);
    EXPECT_EQ(ById(9)->pParent, first7);
    ExpectSoundTree(7);
}

TEST_F(Lifecycle, LinksThatWouldLoopAreRefused) {
    struct Case {
        const char* what;
        const char* children;   // under a root of id 0
        size_t nodes;
        int refused;
    } cases[] = {
        {"own parent", "<l id=\"1\"><setted_parent>1</setted_parent></l>", 2, 1},
        {"under its own child",
         "<l id=\"1\"><setted_parent>11</setted_parent><children><l id=\"11\"/></children></l>", 3, 1},
        {"two under each other",
         "<l id=\"1\"><setted_parent>2</setted_parent></l><l id=\"2\"><setted_parent>1</setted_parent></l>", 3, 1},
        {"a ring of three",
         "<l id=\"1\"><setted_parent>2</setted_parent></l><l id=\"2\"><setted_parent>3</setted_parent></l>"
         "<l id=\"3\"><setted_parent>1</setted_parent></l>",
         4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one log, so each is judged by the increase.
        int before = Logged("setted_parent refused(");
        ASSERT_TRUE(Open(std::string("<l id=\"0\"><children>") + c.children + "</children></l>"));
        // Whichever link of a ring is tried last is the one that would close it: the ring of three
        // accepts two links and refuses one, whatever the order.
        EXPECT_EQ(Logged("setted_parent refused(") - before, c.refused);
        ExpectSoundTree(c.nodes);
        for (Node* n : Nodes()) {
            // A refused layer stays where the document put it.
            if (n->nSettedParentId != -1 && !n->pOrigParent) {
                EXPECT_EQ(n->pParent, s.pRoot);
            }
        }
        RecReset();
        AttachBitmaps();
        UnloadComposition(s);
        // A node lost from the tree would leave its bitmap unreleased and lower the count.
        EXPECT_EQ(RecReleased("bitmap"), static_cast<int>(c.nodes));
        EXPECT_EQ(RecFaults(), 0);
    }
    // The closing bracket in the prefix keeps the second case, refused(1 11), from matching.
    EXPECT_EQ(Logged("setted_parent refused(1 1): the layer would be its own ancestor"), 1);
}

TEST_F(Lifecycle, TheRootCannotBeMoved) {
    // The root names its own child, and it has no parent whose list it could leave.
    ASSERT_TRUE(Open("<l id=\"0\"><setted_parent>1</setted_parent><children><l id=\"1\"/></children></l>"));
    EXPECT_EQ(s.pRoot->pParent, nullptr);
    EXPECT_EQ(Logged("setted_parent refused(0 1)"), 1);
    ExpectSoundTree(2);
}

TEST_F(Lifecycle, ChainsOfLinksStayWithinTheDepthLimit) {
    // Each layer names the one before it: a chain longer than the limit.
    constexpr int kLayers = 600;
    // Layer 1 hangs directly under the root, so a fully linked chain would put layer 600 on level
    // 601, far beyond the limit.
    std::string xml = "<l id=\"0\"><children><l id=\"1\"/>";
    for (int i = 2; i <= kLayers; ++i) {
        xml += "<l id=\"" + std::to_string(i) + "\"><setted_parent>" + std::to_string(i - 1) + "</setted_parent></l>";
    }
    ASSERT_TRUE(Open(xml + "</children></l>"));
    ExpectSoundTree(kLayers + 1);
    int refused = Logged("setted_parent refused(");
    // How many links are refused depends on the order in which they are tried, so only a lower
    // bound is fixed.
    EXPECT_GE(refused, 1);
    // Each layer names a lower number, which rules out loops; every refusal must therefore give
    // the depth as its reason.
    EXPECT_EQ(LoggedEnding("): deeper than 256 levels"), refused);   // none of them is a loop
    RecReset();
    AttachBitmaps();
    UnloadComposition(s);
    EXPECT_EQ(RecReleased("bitmap"), kLayers + 1);
    EXPECT_EQ(RecFaults(), 0);
}

TEST_F(Lifecycle, UnloadDestroysEveryNodeOnceChildrenFirst) {
    ASSERT_TRUE(Open(
        "<l id=\"0\"><children>"
        "<l id=\"1\"><is_mp4>1</is_mp4><children><l id=\"11\"/><l id=\"12\"/></children></l>"
        "<l id=\"2\"><setted_parent>11</setted_parent><children><l id=\"21\"/></children></l>"
        "</children></l>"));
    EXPECT_TRUE(s.bVideoPresent);
    RecReset();
    // Layer 2 now hangs under 11, so the walk gives 21, 2, 11, 12, 1, 0 and these get bitmap#1 to
    // bitmap#6. Releases in ascending number thus prove that children go before their parents.
    AttachBitmaps();   // bitmap#1 ... in post-order of the linked tree
    // Counted now, since the unload takes the tree away.
    size_t nodes = Nodes().size();
    UnloadComposition(s);
    std::vector<std::string> releases, expected;
    for (int i = 0; i < RecCallCount(); ++i) {
        std::string call = RecCall(i);
        if (call.find(".Release()") != std::string::npos) releases.push_back(call);
    }
    for (size_t i = 1; i <= nodes; ++i) expected.push_back("bitmap#" + std::to_string(i) + ".Release()");
    EXPECT_EQ(releases, expected);
    EXPECT_EQ(RecFaults(), 0);
    EXPECT_EQ(s.pRoot, nullptr);
    EXPECT_TRUE(s.mapIds.empty());
    EXPECT_EQ(s.pNoiseTable, nullptr);
    EXPECT_TRUE(s.bVideoPresent);   // an unload leaves it
    UnloadComposition(s);           // a second unload finds nothing to free
    // The total over all kinds of object still equals the node count, so neither unload released
    // anything besides the bitmaps.
    EXPECT_EQ(RecReleased("*"), static_cast<int>(nodes));
}

TEST_F(Lifecycle, AFailedLoadAfterAGoodOneLeavesNothingLoaded) {
    ASSERT_TRUE(Open("<l id=\"0\"><children><l id=\"1\"/></children></l>"));
    RecReset();
    AttachBitmaps();
    s.strPlayPath = "missing.xml";
    // The old composition is unloaded even though the new file cannot be loaded: both of its
    // bitmaps are released below.
    EXPECT_FALSE(OpenComposition(s));
    EXPECT_EQ(s.pRoot, nullptr);
    EXPECT_TRUE(s.mapIds.empty());
    EXPECT_EQ(s.pNoiseTable, nullptr);
    EXPECT_EQ(RecReleased("bitmap"), 2);
    EXPECT_EQ(Logged("Mova Load failed!"), 1);
    s.strPlayPath = "doc.xml";
    EXPECT_TRUE(OpenComposition(s));   // and the next good load links afresh
    EXPECT_EQ(s.mapIds.size(), 2u);
}

TEST_F(Lifecycle, WalkTreeReadsTheChildCountAfterEveryChild) {
    ASSERT_TRUE(Open("<l id=\"0\"><children><l id=\"1\"/><l id=\"2\"/></children></l>"));
    struct Context {
        Node* root;
        std::vector<int32_t> visited;
    } context{s.pRoot, {}};
    WalkTree(
        s.pRoot,
        [](Node* node, void* c) {
            // The callback has no captures, so its state travels through the context pointer.
            auto& ctx = *static_cast<Context*>(c);
            ctx.visited.push_back(node->nId);
            if (node->nId == 1) {   // a child added during the walk is still visited
                Node* late = new Node;
                late->nId = 3;
                late->pParent = ctx.root;
                // The push may reallocate vecChildren in the middle of the walk, so WalkTree must
                // not keep iterators into it across a callback. The new node now belongs to the
                // tree, and the unload in TearDown destroys it with the others.
                ctx.root->vecChildren.push_back(late);
            }
        },
        &context);
    // With a child count read once before the loop, 3 would be missing.
    EXPECT_EQ(context.visited, (std::vector<int32_t>{1, 2, 3, 0}));
}

}  // namespace
}  // namespace mova
