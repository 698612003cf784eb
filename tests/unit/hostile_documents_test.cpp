// Documents made to break a player: nesting past the parser's limit, parent
// links in chains and rings of any length, entities that multiply text,
// references to files outside the document, numbers at the edges of the
// float range and samples out of order. Each is generated here, loaded and
// played through the loop and the render call on a thread with a stack as
// small as a host's may be, and unloaded; each has one defined outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <libxml/parserInternals.h>

#include "documents.h"
#include "model/tree.h"
#include "model/xml_text.h"
#include "recorder.h"
#include "recording_api.h"
#include "recording_session.h"
#include "session/player.h"
#include "small_stack.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::WorkDir;

std::string Layer(int id, const std::string& body = std::string()) {
    return "<l id=\"" + std::to_string(id) + "\">" + body + "</l>";
}

std::string Element(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

// Every node of the tree, each parent before its children, found without
// recursing.
std::vector<Node*> Nodes(Node* root) {
    std::vector<Node*> nodes;
    if (!root) return nodes;
    nodes.push_back(root);
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (Node* child : nodes[i]->vecChildren) nodes.push_back(child);
    }
    return nodes;
}

class HostileDocument : public test::RecordingSession {
protected:
    void SetUp() override {
        RecordingSession::SetUp();
        RecSetRecordFileCalls(0);
    }

    // Loads `xml` and plays `frames` frames a third of a second apart, all on
    // a small stack. Answers what the last loop answered.
    bool Play(const std::string& xml, int frames = 3) {
        test::WriteFile("doc.xml", xml);
        bool looped = false;
        bool ran = test::RunOnStack(test::kSmallStack, [&] {
            MovaPlayFile(s, "doc.xml");
            for (int i = 0; i < frames; ++i) {
                RecSetTime(1000 + 333 * static_cast<uint32_t>(i));
                looped = MovaMainLoop(s);
                MovaMainRender(s);
            }
        });
        EXPECT_TRUE(ran);
        return looped;
    }
    // Unloads on a small stack; then every host object must have been
    // released exactly once.
    void UnloadAndExpectEverythingReleased() {
        EXPECT_TRUE(test::RunOnStack(test::kSmallStack, [&] { MovaUnLoad(s); }));
        EXPECT_EQ(s.pRoot, nullptr);
        EXPECT_EQ(RecLive("*"), 0);
        EXPECT_EQ(RecFaults(), 0);
    }
    // Every node stands in exactly one child list, that of its pParent, and
    // the tree keeps within the depth every walk allows.
    void ExpectSoundTree(size_t nodes) {
        std::vector<Node*> all = Nodes(s.pRoot);
        EXPECT_EQ(all.size(), nodes);
        EXPECT_EQ(std::set<Node*>(all.begin(), all.end()).size(), all.size());
        for (Node* n : all) {
            for (Node* child : n->vecChildren) ASSERT_EQ(child->pParent, n);
        }
        EXPECT_LE(SubtreeHeight(s.pRoot), kMaxTreeDepth);
    }
    int Logged(const std::string& prefix) const {
        int count = 0;
        for (const std::string& line : dir.LogLines()) count += test::LogMessage(line).rfind(prefix, 0) == 0;
        return count;
    }

    WorkDir dir{"hostile"};
};

// libxml2 refuses elements nested deeper than 256; a node takes two levels
// (itself and its "children"). Within the limit the whole chain is read;
// beyond it the parser stops where the limit is reached and the reader keeps
// what came before, so a document nested 100,000 deep is one cut at the
// limit.
TEST_F(HostileDocument, NestingAtAndBeyondTheParserLimit) {
    struct Case {
        int depth;       // nodes nested in one another, the root the first
        size_t nodes;    // nodes read
    } cases[] = {{128, 129}, {129, 129}, {100000, 129}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string open, close;
        for (int i = 0; i < c.depth; ++i) {
            open += "<l id=\"" + std::to_string(i) + "\"><file_name>f.png</file_name><children>";
            close += "</children></l>";
        }
        // A sibling of the deepest node, after it: read only within the limit.
        EXPECT_TRUE(Play(open + Layer(c.depth) + close));
        ASSERT_NE(s.pRoot, nullptr);
        ExpectSoundTree(c.nodes);
        EXPECT_EQ(RecLive("bitmap"), static_cast<int>(c.nodes) - 1);
        UnloadAndExpectEverythingReleased();
    }
}

// Layers read side by side that name one another as setted parents: a chain
// as long as the document, and rings of 1, 2, 3 and 100,000 layers. Links
// that would close a ring or reach deeper than the walks allow are refused
// and logged, the layer staying where the document put it; every image gets
// its objects, and every layer is freed once.
TEST_F(HostileDocument, ChainsAndRingsOfParentLinks) {
    struct Case {
        const char* what;
        int layers;
        bool ring;
    } cases[] = {
        {"chain of 100,000", 100000, false},
        {"ring of 1", 1, true},
        {"ring of 2", 2, true},
        {"ring of 3", 3, true},
        {"ring of 100,000", 100000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string xml = "<l id=\"0\"><time>0 10 0 0</time><children>";
        for (int i = 1; i <= c.layers; ++i) {
            int parent = i - 1;
            if (c.ring && parent == 0) parent = c.layers;
            // Every thousandth layer shows an image, so that host objects
            // hang at many depths of the linked tree.
            std::string body = Element("setted_parent", std::to_string(parent));
            if (i % 1000 == 1) body += Element("file_name", "f.png");
            xml += Layer(i, body);
        }
        int refusedBefore = Logged("setted_parent refused(");
        EXPECT_TRUE(Play(xml + "</children></l>"));
        ASSERT_NE(s.pRoot, nullptr);
        ExpectSoundTree(static_cast<size_t>(c.layers) + 1);
        int refused = Logged("setted_parent refused(") - refusedBefore;
        EXPECT_GE(refused, 1);
        // A refused layer stays under the root, where the document put it.
        int moved = 0;
        for (const Node* n : Nodes(s.pRoot)) moved += n->pOrigParent != nullptr;
        EXPECT_EQ(moved + refused, c.layers);
        EXPECT_EQ(RecLive("bitmap"), (c.layers + 999) / 1000);
        UnloadAndExpectEverythingReleased();
    }
}

// An entity of ten "lol"s of the entity before it, nine times over: libxml2
// stops the parse at the first reference, so the text it would have filled
// stays empty and nothing after it is read.
TEST_F(HostileDocument, BillionLaughsAreRefused) {
    std::string xml = "<!DOCTYPE l [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        xml += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) xml += "&a" + std::to_string(i - 1) + ";";
        xml += "\">";
    }
    xml += "]>" + Layer(0, Element("name", "&a9;") + Element("type_name", "after") +
                              Element("children", Layer(1, Element("name", "&a9;"))));
    Play(xml);
    ASSERT_NE(s.pRoot, nullptr);
    EXPECT_EQ(s.pRoot->strName, "");
    EXPECT_EQ(s.pRoot->strTypeName, "");
    EXPECT_TRUE(s.pRoot->vecChildren.empty());
    UnloadAndExpectEverythingReleased();
}

// One entity of 10,000 characters named 10,000 times, in texts or in
// attributes, would make 100 MB of text out of 200 kB of document. The first
// uses are read; once the document's entity budget is spent, every later
// text or attribute that uses an entity reads as missing, and the load says
// so once. Texts without entities are read as always.
TEST_F(HostileDocument, EntitiesThatMultiplyTextAreCutOffAtTheBudget) {
    const std::string big(10000, '7');
    for (bool inAttributes : {false, true}) {
        SCOPED_TRACE(inAttributes ? "attributes" : "texts");
        std::string xml = "<!DOCTYPE l [<!ENTITY big \"" + big + "\"><!ENTITY one \"1\">]><l id=\"0\"><children>";
        for (int i = 1; i <= 10000; ++i) {
            xml += "<l id=\"" + std::to_string(i) + "\"><width>" + std::to_string(i) + "</width>";
            xml += inAttributes ? "<keyframes category=\"&big;\"/></l>" : "<name>&big;</name></l>";
        }
        // The last layer's id uses an entity too.
        xml += "<l id=\"&one;0001\"><height>5</height></l></children></l>";
        int logged = Logged("Document entities expand too far");
        int unknown = Logged("Doesn't recognize identify:" + big.substr(0, 100));
        int missing = Logged("pData = xmlGetProp(xml_child_node, KEY_STR_CATEGORY)");
        Play(xml, 1);
        ASSERT_NE(s.pRoot, nullptr);
        const std::vector<Node*>& layers = s.pRoot->vecChildren;
        ASSERT_EQ(layers.size(), 10001u);
        // Each use costs its 10,000 bytes, one for the reference and one for
        // the entity's text node.
        const int affordable = static_cast<int>(EntityBudgetFor(xml.size()) / 10002);
        EXPECT_GT(affordable, 100);
        EXPECT_EQ(EntityBudgetFor(SIZE_MAX / 3), SIZE_MAX);   // saturates, on 32 bits too
        int named = 0;
        for (int i = 0; i < 10000; ++i) {
            named += layers[i]->strName == big;
            EXPECT_EQ(layers[i]->nWidth, i + 1);
        }
        if (inAttributes) {
            // A category that is there but unknown, or one refused and so missing.
            EXPECT_EQ(Logged("Doesn't recognize identify:" + big.substr(0, 100)) - unknown, affordable);
            EXPECT_EQ(Logged("pData = xmlGetProp(xml_child_node, KEY_STR_CATEGORY)") - missing, 10000 - affordable);
        } else {
            EXPECT_EQ(named, affordable);
        }
        EXPECT_EQ(layers.back()->nId, -1);   // refused: the layer keeps its defaults
        EXPECT_EQ(layers.back()->nHeight, -1);
        EXPECT_EQ(Logged("Document entities expand too far") - logged, 1);
        UnloadAndExpectEverythingReleased();
    }
}

int gExternalLoads = 0;

xmlParserInputPtr CountingLoader(const char*, const char*, xmlParserCtxtPtr) {
    ++gExternalLoads;
    return nullptr;
}

// Neither an external DTD, nor an external entity (general or parameter),
// nor an XInclude is ever read: libxml2 is never asked to load one, and the
// host's packed files see only the document and its side file.
TEST_F(HostileDocument, NothingOutsideTheDocumentIsRead) {
    test::WriteFile("outside.dtd", "<!ENTITY inside \"FROM THE DTD\"><!ATTLIST l id CDATA \"66\">");
    test::WriteFile("outside.txt", "FROM THE FILE");
    const char* documents[] = {
        "<!DOCTYPE l SYSTEM \"outside.dtd\"><l><name>&inside;</name></l>",
        "<!DOCTYPE l PUBLIC \"-//mova//x\" \"outside.dtd\"><l id=\"1\"><name>&inside;</name></l>",
        "<!DOCTYPE l [<!ENTITY file SYSTEM \"outside.txt\">]><l id=\"1\"><name>&file;</name></l>",
        "<!DOCTYPE l [<!ENTITY % dtd SYSTEM \"outside.dtd\"> %dtd;]><l id=\"1\"><name>&inside;</name></l>",
        ("<l id=\"1\" xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"outside.txt\" parse=\"text\"/>"
         "<name>x</name></l>"),
    };
    xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(CountingLoader);
    for (const char* xml : documents) {
        SCOPED_TRACE(xml);
        gExternalLoads = 0;
        RecReset();
        Play(xml, 1);
        ASSERT_NE(s.pRoot, nullptr);
        EXPECT_EQ(gExternalLoads, 0);
        EXPECT_EQ(s.pRoot->strName.find("FROM"), std::string::npos);
        EXPECT_NE(s.pRoot->nId, 66);
        UnloadAndExpectEverythingReleased();
    }
    xmlSetExternalEntityLoader(previous);
}

// Text from a document reaches the log only as an argument: conversions in
// it are written as they stand.
TEST_F(HostileDocument, DocumentTextNeverFormatsTheLog) {
    Play(Layer(0, "<keyframes category=\"%s%n%x%s%n\"/>" + Element("file_name", "%n%s.png")));
    std::string expected = "Doesn't recognize identify:%s%n%x%s%n";
    EXPECT_EQ(Logged(expected), 1);
    UnloadAndExpectEverythingReleased();
}

// Values beyond the float range read as infinities, tiny ones as denormals or
// zero, and -0 as itself; samples may repeat a time or go back in time. All
// of it plays: matrices may hold infinities or NaN, and what reaches the host
// as an integer is the x86 conversion's answer for them.
TEST_F(HostileDocument, NumbersAtTheEdgesAndSamplesOutOfOrder) {
    std::string samples;
    const char* frames[][2] = {{"0", "1e39, -0, 1e-45"}, {"0.5", "1, 2, 3"},   {"0.5", "4, 5, 6"},
                               {"0.25", "-1e39, 7e-46, 0"}, {"-0", "0, 0, 0"}, {"1e39", "1, 1, 1"}};
    for (const auto& f : frames) samples += "<frame><time>" + std::string(f[0]) + "</time><data>" + f[1] + "</data></frame>";
    std::string xml = Layer(
        0, Element("width", "64") + Element("height", "64") + Element("time", "0 1e39 -0 1e-45") +
               Element("children",
                       Layer(1, Element("file_name", "a.png") + Element("time", "0 10 0 0") +
                                    Element("pos", "1e39, -1e39, 1e-45") + Element("scale", "-0, 1e39, 1e-40")) +
                           Layer(2, Element("file_name", "b.png") + Element("is_3d", "1") +
                                        Element("time", "-0 1e39 1e-45 0") + Element("alpha", "1e39") +
                                        Element("width", "2147483647") + Element("height", "-2147483648") +
                                        "<keyframes_serial category=\"pos\">" + samples + "</keyframes_serial>" +
                                        "<keyframes_serial category=\"orientation\">" + samples +
                                        "<expression>[wiggle(1e39,1e39)[0]]</expression></keyframes_serial>") +
                           Layer(3, Element("camera_zoom", "-0") + Element("pos", "1e-45, 0, -1e39"))));
    EXPECT_TRUE(Play(xml));
    ASSERT_NE(s.pRoot, nullptr);
    EXPECT_TRUE(std::isinf(s.pRoot->fTime[1]));
    EXPECT_TRUE(std::signbit(s.pRoot->fTime[2]));
    EXPECT_FALSE(MovaIsPlayFinished(s));
    const Node& flat = *s.pRoot->vecChildren[0];
    EXPECT_TRUE(std::isinf(flat.vPos.x));
    EXPECT_GT(flat.vPos.z, 0.0f);   // a denormal
    int flatDraws = 0, quadDraws = 0;
    for (int i = 0; i < RecCallCount(); ++i) {
        std::string call = RecCall(i);
        // Infinite coordinates convert to the "integer indefinite".
        flatDraws += call.find("bitmap#2.Draw(-2147483648, -2147483648,") == 0;
        quadDraws += call.find("quad#4.Draw(") == 0;
    }
    EXPECT_EQ(flatDraws, 3);
    EXPECT_EQ(quadDraws, 3);   // a layer in 3D is drawn at any opacity, an infinite one too
    UnloadAndExpectEverythingReleased();
}

}  // namespace
}  // namespace mova
