/*
 * Feeds small XML documents through LoadComposition and checks the node tree, the log and the
 * recorded file calls. The ReaderTest fixture writes each text into the recording host's packed
 * files, optionally with a side data file, and hands back a Tree that deletes its nodes. Numbers
 * and texts come from child elements, nesting comes from "children" elements, and an element
 * without a usable attribute is logged and partly skipped. The log belongs to the fixture's work
 * directory and keeps growing over a test, so tests that reset the recorder in a loop must count
 * messages with that in mind.
 */
#include <functional>
#include <string>
#include <vector>

#include "reader_fixture.h"

namespace mova {
namespace {

using test::ReaderTest;
using test::Tree;

void ExpectVec(const Vec3& v, float x, float y, float z, const std::string& what) {
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

TEST(Node, FreshNodeDefaults) {
    Node n;
    EXPECT_EQ(n.nId, -1);
    EXPECT_EQ(n.nSettedParentId, -1);
    EXPECT_EQ(n.nWidth, -1);
    EXPECT_EQ(n.nHeight, -1);
    EXPECT_EQ(n.nBlendingMode, -1);
    EXPECT_EQ(n.vAlpha.x, 100.0f);
    EXPECT_EQ(FrameOf(n).fOpacity, 100.0f);
    ExpectVec(n.vScale, 1, 1, 1, "scale");
    EXPECT_TRUE(n.bTransformDirty);
    EXPECT_EQ(n.nFlatState, 2);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so both matrices start as
    // identity.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(FrameOf(n).matWorld.m[i], i % 5 == 0 ? 1.0f : 0.0f);
        EXPECT_EQ(FrameOf(n).matDraw.m[i], i % 5 == 0 ? 1.0f : 0.0f);
    }
    EXPECT_FALSE(n.pBitmap || n.pTexture || n.p3DObject || n.pParent || n.pOrigParent);
}

// Static properties of the root element, one small document per case.
TEST_F(ReaderTest, ValueElements) {
    // Scale texts are percentages: 50 becomes 0.5. Once an element has text, components it does
    // not deliver become 0.01, not 1, as "50" alone shows. Reading stops at a space before a
    // comma, so "50 ,200" loses its 200, while a space after the comma is fine.
    struct Case {
        const char* body;
        std::function<void(const Node&)> check;
    } cases[] = {
        {"", [](const Node& n) {
             EXPECT_EQ(n.nId, 0);
             EXPECT_EQ(n.pParent, nullptr);
             EXPECT_FLOAT_EQ(n.fTime[0], 0);
             EXPECT_FLOAT_EQ(n.fTime[1], 1e8f);   // a root without "time" plays without end
             EXPECT_FLOAT_EQ(n.fTime[2], 0);
             ExpectVec(n.vScale, 1, 1, 1, "scale");
         }},
        {"<time>1 12.5 0.5 3</time>", [](const Node& n) {
             EXPECT_FLOAT_EQ(n.fTime[0], 1);
             EXPECT_FLOAT_EQ(n.fTime[1], 12.5f);
             EXPECT_FLOAT_EQ(n.fTime[2], 0.5f);
             EXPECT_FLOAT_EQ(n.fTime[3], 3);
         }},
        {"<time>2</time>", [](const Node& n) {
             // A missing second number leaves the end at the same value as a root without the
             // element.
             EXPECT_FLOAT_EQ(n.fTime[0], 2);
             EXPECT_FLOAT_EQ(n.fTime[1], 1e8f);
         }},
        {"<scale>50</scale>", [](const Node& n) { ExpectVec(n.vScale, 0.5f, 0.01f, 0.01f, "50"); }},
        {"<scale>50, 200, 100</scale>", [](const Node& n) { ExpectVec(n.vScale, 0.5f, 2, 1, "50, 200, 100"); }},
        {"<scale>50 ,200</scale>", [](const Node& n) { ExpectVec(n.vScale, 0.5f, 0.01f, 0.01f, "50 ,200"); }},
        {"<scale/>", [](const Node& n) { ExpectVec(n.vScale, 1, 1, 1, "no text"); }},
        {"<camera_zoom>abc</camera_zoom>", [](const Node& n) {
             // Any text makes the node a camera, even one that is no number, which reads as zoom
             // 0. The empty element further down leaves the flag off.
             EXPECT_TRUE(n.bIsCamera);
             EXPECT_EQ(n.vCameraZoom.x, 0.0f);
         }},
        {"<camera_zoom>1866.7</camera_zoom>", [](const Node& n) {
             EXPECT_TRUE(n.bIsCamera);
             EXPECT_FLOAT_EQ(n.vCameraZoom.x, 1866.7f);
         }},
        {"<camera_zoom/>", [](const Node& n) { EXPECT_FALSE(n.bIsCamera); }},
        {"<is_3d>2</is_3d>", [](const Node& n) { EXPECT_FALSE(n.bIs3D); }},
        {"<is_3d>1</is_3d>", [](const Node& n) { EXPECT_TRUE(n.bIs3D); }},
        {"<is_3d>1</is_3d><is_3d>x</is_3d>", [](const Node& n) { EXPECT_FALSE(n.bIs3D); }},
        {"<width>1280</width><height>720</height><blending_mode>3</blending_mode>"
         "<setted_parent>9</setted_parent><alpha>55.5</alpha>",
         [](const Node& n) {
             EXPECT_EQ(n.nWidth, 1280);
             EXPECT_EQ(n.nHeight, 720);
             EXPECT_EQ(n.nBlendingMode, 3);
             EXPECT_EQ(n.nSettedParentId, 9);
             EXPECT_FLOAT_EQ(n.vAlpha.x, 55.5f);
         }},
        // A later element overwrites what it reads; what it leaves out stays.
        {"<pos>1,2,3</pos><pos>7,8</pos><rotate>10, 20, 30</rotate><anchorpoint>4,5,6</anchorpoint>"
         "<orientation>90,0,270</orientation><width>5</width><width>x</width><height/>",
         [](const Node& n) {
             ExpectVec(n.vPos, 7, 8, 3, "pos");
             ExpectVec(n.vRotate, 10, 20, 30, "rotate");
             ExpectVec(n.vAnchorPoint, 4, 5, 6, "anchorpoint");
             ExpectVec(n.vOrientation, 90, 0, 270, "orientation");
             // An unreadable number leaves the earlier width in place, and an empty element leaves
             // the default. Flags differ: a second is_3d holding "x" turns the flag off, since
             // just the value 1 sets it.
             EXPECT_EQ(n.nWidth, 5);
             EXPECT_EQ(n.nHeight, -1);
         }},
        {"<name>Logo</name><type_name>Footage</type_name><item_name>logo.png</item_name>"
         "<file_name>img\\logo.png</file_name><Width>3</Width><unknown>1</unknown>",
         [](const Node& n) {
             EXPECT_EQ(n.strName, "Logo");
             EXPECT_EQ(n.strTypeName, "Footage");
             EXPECT_EQ(n.strItemName, "logo.png");
             EXPECT_EQ(n.strFileName, "img\\logo.png");
             EXPECT_EQ(n.nWidth, -1);   // names are matched case-sensitively
         }},
        {"<name>A &amp; <![CDATA[B]]></name><pos> 1, <!-- c --> 2</pos>", [](const Node& n) {
             // Entity and CDATA pieces join into one text, and the comment inside the position
             // drops out, leaving "1, 2" to be read; z keeps its 0.
             EXPECT_EQ(n.strName, "A & B");
             ExpectVec(n.vPos, 1, 2, 0, "text around a comment");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Tree root = LoadBody(c.body);
        ASSERT_TRUE(root);
        c.check(*root);
        EXPECT_FALSE(hasVideo);
    }
}

TEST_F(ReaderTest, VideoFlagComesFromAnyLayer) {
    Tree root = LoadBody("<children><l id=\"1\"/><l id=\"2\"><is_mp4>1</is_mp4><is_mp4>0</is_mp4></l></children>");
    ASSERT_TRUE(root);
    // The flag for the whole document stays set once some layer has read a 1, even though the same
    // layer's next element takes its own flag back.
    EXPECT_TRUE(hasVideo);
    EXPECT_FALSE(root->vecChildren[1]->bIsMp4);   // the later element decides the layer's own flag
    root = LoadBody("<is_mp4>2</is_mp4>");
    // Still true from the first load, so this also shows that a load clears the flag before
    // reading.
    EXPECT_FALSE(hasVideo);
}

#if !defined(_WIN32)
TEST_F(ReaderTest, NamesAreConvertedToTheLocalCodePage) {
    // The test runs in the C locale, whose charset lacks the accented letter.
    Tree root = LoadBody("<name>Caf\xC3\xA9</name><file_name>caf\xC3\xA9.png</file_name>");
    ASSERT_TRUE(root);
    // The accented letter is two bytes in UTF-8 but one character, so it turns into one question
    // mark, not two.
    EXPECT_EQ(root->strName, "Caf?");
    EXPECT_EQ(root->strFileName, "caf?.png");
}
#endif

TEST_F(ReaderTest, ChildrenNestInDocumentOrder) {
    Tree root = LoadBody(
        "<children><a id=\"1\"><parent>0</parent><children><b id=\"11\"/></children></a>"
        "<a id=\"2\"/></children><width>4</width><children><a id=\"3\"/></children>");
    ASSERT_TRUE(root);
    // Both "children" elements add to the same list, and the width between them is still read, so
    // neither ends the reading of its parent.
    ASSERT_EQ(root->vecChildren.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(root->vecChildren[i]->nId, static_cast<int32_t>(i + 1));
        EXPECT_EQ(root->vecChildren[i]->pParent, root.get());
    }
    ASSERT_EQ(root->vecChildren[0]->vecChildren.size(), 1u);
    EXPECT_EQ(root->vecChildren[0]->vecChildren[0]->pParent, root->vecChildren[0]);
    EXPECT_EQ(root->nWidth, 4);
}

TEST_F(ReaderTest, NodeWithoutIdKeepsItsDefaults) {
    Tree root = LoadBody("<children><a><width>5</width><children><b id=\"3\"/></children></a>"
                         "<a id=\"x\"><width>6</width></a></children>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->vecChildren.size(), 2u);
    // A node without an id is kept in its parent's list but nothing else is done with it: no
    // parent link, no values, no children. Code walking the tree can therefore meet a child whose
    // pParent is null.
    const Node& noId = *root->vecChildren[0];
    EXPECT_EQ(noId.nId, -1);
    EXPECT_EQ(noId.pParent, nullptr);
    EXPECT_EQ(noId.nWidth, -1);
    EXPECT_TRUE(noId.vecChildren.empty());
    const Node& badId = *root->vecChildren[1];   // an unreadable id is -1, but the node is read
    EXPECT_EQ(badId.nId, -1);
    EXPECT_EQ(badId.pParent, root.get());
    EXPECT_EQ(badId.nWidth, 6);
    EXPECT_EQ(Logged("pData = xmlGetProp(xml_node, KEY_STR_ID)"), 1);
}

TEST_F(ReaderTest, KeyframesWithoutCategoryStopTheNodeElement) {
    for (const char* element : {"keyframes", "keyframes_serial"}) {
        SCOPED_TRACE(element);
        RecReset();
        std::string e = element;
        Tree root = LoadBody("<children><a id=\"1\"><" + e + "><frame><time>1</time></frame></" + e +
                             "><width>9</width></a><a id=\"2\"><width>8</width></a></children><height>7</height>");
        ASSERT_TRUE(root);
        // The element after the faulty keyframes is not read, so width keeps its default. The
        // damage ends with that node: its sibling and the rest of the root are read as usual.
        EXPECT_EQ(root->vecChildren[0]->nWidth, -1);
        EXPECT_EQ(root->vecChildren[1]->nWidth, 8);
        EXPECT_EQ(root->nHeight, 7);
    }
    // Counted after the loop, one message for each of the two element names; RecReset does not
    // clear the log.
    EXPECT_EQ(Logged("pData = xmlGetProp(xml_child_node, KEY_STR_CATEGORY)"), 2);
}

TEST_F(ReaderTest, UnknownCategoryIsReportedForKeyframesOnly) {
    Tree root = LoadBody("<keyframes category=\"skew\"><frame><time>1</time></frame></keyframes>"
                         "<keyframes_serial category=\"blur\"><frame><time>1</time></frame></keyframes_serial>"
                         "<width>3</width>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->nWidth, 3);
    EXPECT_EQ(Logged("Doesn't recognize identify:skew"), 1);
    EXPECT_EQ(Logged("Doesn't recognize identify:blur"), 0);
}

TEST_F(ReaderTest, ParentElementIsOnlyChecked) {
    Tree root = Load(
        "<l id=\"10\"><parent>7</parent><children>"
        "<l id=\"1\"><parent>10</parent></l>"
        "<l id=\"2\"><parent>5</parent></l>"
        "<l id=\"3\"><parent>x</parent></l>"
        "<l id=\"4\"><parent/></l>"
        "</children></l>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->vecChildren.size(), 4u);
    // The tree follows nesting alone. A "parent" element with another id changes no link and
    // merely leads to a log line.
    for (const Node* child : root->vecChildren) EXPECT_EQ(child->pParent, root.get());
    std::vector<std::string> messages;
    for (const std::string& line : dir.LogLines()) {
        // Keeps the messages that begin with "if (", which are those of the parent check. Of the
        // five "parent" elements three are reported; the matching one is silent, and so is one of
        // the two that hold no number.
        if (test::LogMessage(line).rfind("if (", 0) == 0) messages.push_back(test::LogMessage(line));
    }
    std::vector<std::string> expected = {
        "if (!pNodeParent || pNodeParent->nId != nParentId)(-1 7)",   // the root has no parent
        "if (!pNodeParent || pNodeParent->nId != nParentId)(10 5)",
        "if (!pNodeParent || pNodeParent->nId != nParentId)(10 0)",   // nothing read counts as 0
    };
    EXPECT_EQ(messages, expected);
}

TEST_F(ReaderTest, DocumentsThatGiveNoTree) {
    struct Case {
        const char* what;
        bool exists;
        std::string text;
        const char* message;
    } cases[] = {
        {"missing", false, "", nullptr},
        {"empty", true, "", nullptr},
        {"only a comment", true, "<!-- nothing -->", "empty document. "},
        {"not text", true, "\x01\x02\x03", "empty document. "},
        {"a zero byte", true, std::string(1, '\0'), "Document not parse successfully. "},
    };
    // Log lines are counted before and after each load because they pile up over the cases. A case
    // without a message must add no line at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecReset();
        std::string path = std::string(c.what) + ".xml";
        if (c.exists) test::WriteFile(path, c.text);
        auto lines = dir.LogLines().size();
        // Starts as true so that the check below proves a failed load sets it to false.
        bool video = true;
        EXPECT_EQ(LoadComposition(host, path, video), nullptr);
        EXPECT_FALSE(video);
        auto after = dir.LogLines();
        ASSERT_EQ(after.size(), lines + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(test::LogMessage(after.back()), c.message);
        }
        // When the document gives no tree, its side file must not even be tried.
        for (int i = 0; i < RecCallCount(); ++i) {
            EXPECT_EQ(std::string(RecCall(i)).find(".data"), std::string::npos) << RecCall(i);
        }
    }
}

TEST_F(ReaderTest, MalformedDocumentIsReadAsFarAsItRecovers) {
    Tree root = Load("<l id=\"1\"><width>5</width><height>6</height><children><a id=\"2\">");
    ASSERT_TRUE(root);
    // None of the "l", "children" and "a" elements is closed, yet the values before the end and
    // the unfinished child are kept.
    EXPECT_EQ(root->nWidth, 5);
    EXPECT_EQ(root->nHeight, 6);
    ASSERT_EQ(root->vecChildren.size(), 1u);
    EXPECT_EQ(root->vecChildren[0]->nId, 2);
}

// Internal entities are replaced in texts. Hostile uses of entities, and
// external ones, are in hostile_documents_test.cpp.
TEST_F(ReaderTest, InternalEntitiesAreReplacedInTexts) {
    Tree root = Load("<!DOCTYPE l [<!ENTITY nm \"Logo\">]><l id=\"1\"><name>&nm;!</name><item_name>a&amp;b</item_name></l>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->strName, "Logo!");
    EXPECT_EQ(root->strItemName, "a&b");
}

// An attribute is the one libxml2 finds by its name: the first written of
// that local name, whatever its namespace, else a default the document's DTD
// declares.
TEST_F(ReaderTest, AttributesAsLibxml2FindsThem) {
    struct Case {
        const char* xml;
        int32_t id;
    } cases[] = {
        {"<l id=\"3\"/>", 3},
        {"<l xmlns:a=\"urn:a\" a:id=\"4\"/>", 4},
        {"<l xmlns:a=\"urn:a\" a:id=\"5\" id=\"6\"/>", 5},
        {"<!DOCTYPE l [<!ATTLIST l id CDATA \"7\">]><l/>", 7},
        {"<!DOCTYPE l [<!ATTLIST l id CDATA \"7\">]><l id=\"2\"/>", 2},
        {"<!DOCTYPE l [<!ENTITY n \"8\">]><l id=\"&n;\"/>", 8},
        {"<!DOCTYPE l [<!ATTLIST l idx CDATA \"9\">]><l idx=\"1\" iD=\"1\"/>", -1},   // none: the node is left unread
    };
    for (const Case& c : cases) {
        Tree root = Load(c.xml);
        ASSERT_TRUE(root) << c.xml;
        // In the last case neither the declared "idx" nor the written "iD" counts as "id": the
        // name must match in full and in case. A root node is still returned, with id -1.
        EXPECT_EQ(root->nId, c.id) << c.xml;
    }
}

TEST(SideDataPath, LastDotOfTheWholePath) {
    struct Case {
        const char* document;
        const char* side;
    } cases[] = {
        {"intro.xml", "intro.data"},
        {"data\\ui\\intro.xml", "data\\ui\\intro.data"},
        {"logo.v2.xml", "logo.v2.data"},
        {"d:\\anim.old\\intro", "d:\\anim.data"},
        {"intro", "intro"},
        {"intro.", "intro.data"},
        {"", ""},
    };
    // The last dot counts even when it sits in a folder name, so "d:\anim.old\intro" loses
    // everything after "anim". ResourceFolderOf differs here and treats such a dot as part of the
    // folder. Without a dot the path comes back unchanged, which makes the document its own side
    // file.
    for (const Case& c : cases) EXPECT_EQ(SideDataPathOf(c.document), c.side) << c.document;
}

TEST_F(ReaderTest, PathWithoutDotOpensTheDocumentAsItsSideFile) {
    Tree root = Load("<l id=\"1\"/>", std::string(), "intro");
    ASSERT_TRUE(root);
    int opens = 0;
    for (int i = 0; i < RecCallCount(); ++i) opens += std::string(RecCall(i)).rfind("Vyr_PakFOpen(\"intro\") -> 0", 0) == 0;
    // One open is for the document and one for the side file, which has the same name here. Both
    // succeed, so no read failure is logged.
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(Logged("mova read file:intro failed"), 0);
}

TEST_F(ReaderTest, EveryFileOpenedIsClosed) {
    for (bool withSide : {false, true}) {
        RecReset();
        Tree root = Load("<l id=\"1\"/>", withSide ? "HEAD" : "");
        ASSERT_TRUE(root);
        int opened = 0, closed = 0;
        for (int i = 0; i < RecCallCount(); ++i) {
            std::string call = RecCall(i);
            // Only successful opens print a file handle after the 0. The attempt on an absent side
            // file is left out this way, so one open is expected without it and two with it.
            opened += call.find(") -> 0 file#") != std::string::npos;
            closed += call.rfind("Vyr_PakFClose(file#", 0) == 0;
        }
        EXPECT_EQ(opened, withSide ? 2 : 1);
        EXPECT_EQ(closed, opened);
    }
}

}  // namespace
}  // namespace mova
