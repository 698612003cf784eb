// Documents seeded with one kind of finding each: the kind is reported once,
// at the line of the element concerned, and nothing else of warning level or
// above comes with it. A clean document reports nothing at all.
#include <gtest/gtest.h>

#include "inspect_fixture.h"
#include "run_inspect.h"

namespace mova::inspect::test {
namespace {

// Feeds small documents to the inspector and checks which findings, node links and exit codes come
// out. Each seeded case carries a layer fragment that Composition wraps into a full document;
// Inspect then fills the Inspection whose findings are compared by code and line. The remaining
// tests use a clean document, the command line's exit codes, and texts that do not load. Inspect
// returns true even for a broken document, so trouble in the text shows up as findings and not as
// a failed call.
struct Seeded {
    const char* code;
    const char* marker;  // a text on the line the finding must name
    std::string layers;
    std::string sideData = "";  // bytes of doc.data, when the case has one
};

// A side data file: header, then a block that counts 10 entries of 16 bytes
// but holds 2.
std::string ShortBlock() {
    mova::test::DataBytes bytes;
    // Ten entries would take 160 bytes, but the two groups of four floats supply 32, so a reader
    // that trusted the count would run past the end.
    bytes.Int(0).Int(10).Floats({0, 1, 2, 3}).Floats({1, 4, 5, 6});
    return bytes.bytes();
}

// Gives a layer an image and a size, so that in the cases using it the window, alpha, camera or
// rotation is what gets reported.
const std::string kImage = "<file_name>a.png</file_name><width>8</width><height>8</height>";

// To add a case, put the faulty element on a line of its own and choose a marker that picks out
// that line, since the finding is compared by line number. The rest of the fragment must cause
// nothing above info level. Attributes such as note="second" are there just to give the marker
// something to match. Where a fault occurs twice in one fragment, as with the two tan_in elements,
// the two tracks lacking side data or the two frames without data, a single finding at the first
// place is expected.
std::vector<Seeded> Cases() {
    // Some cases depend on small details. An XML comment among the layers counts as a child
    // without an id. A layer whose setted_parent is its own id is the shortest cycle. Window 10-12
    // s starts after the composition has ended, and a child at 2-3 s shares no moment with a
    // parent at 0-1 s. "-2O" and "5O" end in the letter O, where number reading stops, and "30,5,
    // 30, 0" holds four numbers where a position has three. Offset 400 lies beyond the whole side
    // data file, while offset 4 reaches the block that is too short.
    return {
        {"unknown-element", "<colour>", "<layer id=\"1\">\n<colour>red</colour>\n</layer>\n"},
        {"unknown-element", "<tan_in>",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\">\n"
         "<frame><time>0</time><data>1,2,3</data>\n<tan_in>0,0,0</tan_in></frame>\n"
         "<frame><time>1</time><data>1,2,3</data><tan_in>0,0,0</tan_in></frame>\n"
         "</keyframes_serial>\n</layer>\n"},
        {"unknown-category", "posx",
         "<layer id=\"1\">\n"
         "<keyframes_serial category=\"posx\"><frame><time>0</time></frame></keyframes_serial>\n"
         "</layer>\n"},
        {"missing-id", "noid", "<layer name=\"noid\">\n<width>3</width>\n</layer>\n"},
        {"missing-id", "<!--", "<!-- an old layer -->\n"},
        {"missing-category", "<keyframes>",
         "<layer id=\"1\">\n<keyframes>\n<frame><time>0</time></frame>\n</keyframes>\n"
         "<width>3</width>\n</layer>\n"},
        {"parent-mismatch", "<parent>7", "<layer id=\"1\">\n<parent>7</parent>\n</layer>\n"},
        {"missing-link", "<setted_parent>42",
         "<layer id=\"1\">\n<setted_parent>42</setted_parent>\n</layer>\n"},
        {"link-cycle", "<setted_parent>1", "<layer id=\"1\">\n<setted_parent>1</setted_parent>\n</layer>\n"},
        {"duplicate-id", "second",
         "<layer id=\"5\">\n</layer>\n<layer id=\"5\" note=\"second\">\n</layer>\n"},
        {"missing-file", "nothere",
         "<layer id=\"1\"><time>0 4 0 0</time>\n<file_name>nothere.png</file_name>\n</layer>\n"},
        {"missing-file", "clip.mp4",
         "<layer id=\"1\"><time>0 4 0 0</time>\n<is_mp4>1</is_mp4>\n"
         "<file_name>clip.mp4</file_name>\n</layer>\n"},
        {"wiggle-with-samples", "keyframes_serial",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\">\n<expression>[wiggle(2,5)[0]]</expression>\n"
         "<frame><time>0</time><data>1,2,3</data></frame>\n</keyframes_serial>\n</layer>\n"},
        {"loop-never-loops", "keyframes_serial",
         "<layer id=\"1\">\n"
         "<keyframes category=\"pos\"><frame><time>0</time></frame><frame><time>1</time></frame></keyframes>\n"
         "<keyframes_serial category=\"pos\">\n"
         "<expression>loopOut(type=\"cycle\",numKeys=2)</expression>\n"
         "<frame><time>0</time><data>1,2,3</data></frame>\n</keyframes_serial>\n</layer>\n"},
        {"expression-unrecognised", "keyframes_serial",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\">\n<expression>value*2</expression>\n"
         "<frame><time>0</time><data>1,2,3</data></frame>\n</keyframes_serial>\n</layer>\n"},
        {"expression-no-effect", "keyframes_serial",
         "<layer id=\"1\">\n<keyframes_serial category=\"rotate\">\n"
         "<expression>[wiggle(2,5)[0]]</expression>\n</keyframes_serial>\n</layer>\n"},
        {"unsorted-samples", "keyframes_serial",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\">\n"
         "<frame><time>1</time><data>1,2,3</data></frame>\n"
         "<frame><time>0.5</time><data>1,2,3</data></frame>\n</keyframes_serial>\n</layer>\n"},
        {"keyframes-only", "<keyframes ",
         "<layer id=\"1\">\n<keyframes category=\"pos\">\n<frame><time>0</time><data>0,0,0</data></frame>\n"
         "<frame><time>1</time><data>5,0,0</data></frame>\n</keyframes>\n</layer>\n"},
        {"side-data-missing", "data=\"4 0\"",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\" data=\"4 0\">\n</keyframes_serial>\n"
         "<keyframes_serial category=\"scale\" data=\"4 0\">\n</keyframes_serial>\n</layer>\n"},
        {"side-data-past-end", "data=\"4 0\"",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\" data=\"4 0\">\n"
         "</keyframes_serial>\n</layer>\n",
         ShortBlock()},
        {"side-data-past-end", "data=\"400 0\"",
         "<layer id=\"1\">\n<keyframes category=\"pos\" data=\"400 0\">\n</keyframes>\n</layer>\n",
         ShortBlock()},
        {"bad-data-attribute", "data=\"12\"",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\" data=\"12\">\n"
         "</keyframes_serial>\n</layer>\n"},
        {"frame-no-data", "<frame><time>0",
         "<layer id=\"1\">\n<keyframes_serial category=\"alpha\">\n<frame><time>0</time></frame>\n"
         "<frame><time>1</time></frame>\n</keyframes_serial>\n</layer>\n"},
        {"never-visible", "<layer id=\"1\">",
         "<layer id=\"1\">" + kImage + "\n<time>10 2 0 0</time>\n</layer>\n"},
        {"never-visible", "<layer id=\"2\">",
         "<layer id=\"1\">\n<time>0 1 0 0</time>\n<children>\n<layer id=\"2\">" + kImage +
             "\n<time>2 1 0 0</time>\n</layer>\n</children>\n</layer>\n"},
        {"never-visible", "<layer id=\"1\">",
         "<layer id=\"1\">" + kImage + "\n<time>0 4 0 0</time>\n<alpha>0.5</alpha>\n</layer>\n"},
        {"never-visible", "<layer id=\"2\">",
         "<layer id=\"1\">\n<camera_zoom>500</camera_zoom>\n<children>\n<layer id=\"2\">" + kImage +
             "\n<time>0 4 0 0</time>\n</layer>\n</children>\n</layer>\n"},
        {"flat-transform", "<rotate>",
         "<layer id=\"1\">" + kImage + "\n<time>0 4 0 0</time>\n<rotate>0,0,45</rotate>\n</layer>\n"},
        {"flag-value", "<is_3d>", "<layer id=\"1\">\n<is_3d>2</is_3d>\n</layer>\n"},
        {"partial-value", "<scale>", "<layer id=\"1\">\n<scale>50 ,200</scale>\n</layer>\n"},
        {"unreadable-value", "<width>wide", "<layer id=\"1\">\n<width>wide</width>\n</layer>\n"},
        // Texts the reader stops in: what it takes is not what the text says.
        {"unread-text", "<pos>30", "<layer id=\"1\">\n<pos>30,5, 30, 0</pos>\n</layer>\n"},
        {"unread-text", "<pos>-2O", "<layer id=\"1\">\n<pos>-2O, 5, 0</pos>\n</layer>\n"},
        {"unread-text", "<height>24px", "<layer id=\"1\">\n<height>24px</height>\n</layer>\n"},
        {"unread-text", "<time>0 2s", "<layer id=\"1\">\n<time>0 2s 0 0</time>\n</layer>\n"},
        {"unread-text", "<alpha>5O", "<layer id=\"1\">\n<alpha>5O</alpha>\n</layer>\n"},
        {"unread-text", "<data>50%",
         "<layer id=\"1\">\n<keyframes_serial category=\"alpha\">\n<frame><time>0</time>"
         "<data>0</data></frame>\n<frame><time>1</time>\n<data>50%</data></frame>\n"
         "<frame><time>2</time><data>100%</data></frame>\n</keyframes_serial>\n</layer>\n"},
        {"unread-text", "<data>1,2,3,4",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\">\n<frame><time>0</time>\n"
         "<data>1,2,3,4</data></frame>\n</keyframes_serial>\n</layer>\n"},
        {"negative-size", "<width>-96", "<layer id=\"1\">\n<width>-96</width>\n</layer>\n"},
        {"wiggle-item-skipped", "keyframes_serial",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\">\n"
         "<expression>[wigle(3,10)[0],wiggle(3,10)[1]]</expression>\n</keyframes_serial>\n</layer>\n"},
        {"wiggle-item-skipped", "keyframes_serial",
         "<layer id=\"1\">\n<keyframes_serial category=\"pos\">\n"
         "<expression>[wiggle(3,10)[0], wiggle(2,4,1)[1]]</expression>\n</keyframes_serial>\n</layer>\n"},
        {"bad-id", "abc", "<layer id=\"abc\">\n</layer>\n"},
        {"xml-error", "&bogus;", "<layer id=\"1\">\n<name>&bogus;</name>\n</layer>\n"},
    };
}

TEST(InspectFindings, EachSeededKindIsReportedOnceAtItsLine) {
    for (const Seeded& seeded : Cases()) {
        // Constructed anew for each case, so that no case builds on the files of the one before.
        mova::test::WorkDir dir("inspect-findings", false);
        const std::string xml = Composition(seeded.layers);
        WriteDocument(xml);
        // Cases without side data write no doc.data at all, and side-data-missing depends on the
        // file being absent.
        if (!seeded.sideData.empty()) mova::test::WriteFile("doc.data", seeded.sideData);
        Inspection inspection;
        ASSERT_TRUE(Inspect(inspection, Options()));
        // Adds the code and the whole document to any failure below, as the cases share these
        // lines.
        SCOPED_TRACE(std::string(seeded.code) + " in\n" + xml);

        std::vector<Finding> found = Of(inspection.vecFindings, seeded.code);
        // Fails on none as well as on a repeat, and stops here because found[0] is read next.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].nLine, LineOf(xml, seeded.marker)) << found[0].strReason;
        EXPECT_EQ(found[0].strFile, "doc.xml");
        EXPECT_FALSE(found[0].strReason.empty());
        for (const Finding& other : inspection.vecFindings) {
            // Other findings may come along at info level; a second warning or error means the
            // fragment has more wrong with it than intended.
            if (other.strCode != seeded.code) {
                EXPECT_EQ(other.severity, Severity::kInfo) << other.strCode << ": " << other.strReason;
            }
        }
    }
}

// Images, a 3D layer, a link, a track with a recognised expression, a camera
// and a layer nested in a precomposition: everything plays as written.
const char* const kClean =
    "<layer id=\"1\"><name>Back</name><file_name>a.png</file_name><time>0 4 0 0</time>\n"
    "<width>64</width><height>64</height></layer>\n"
    "<layer id=\"2\"><parent>0</parent><name>Card</name><file_name>b.png</file_name><time>0.5 3 0 0</time>\n"
    "<width>32</width><height>16</height><is_3d>1</is_3d><rotate>0,30,0</rotate>\n"
    "<keyframes category=\"pos\"><frame><time>0.5</time><data>0,0,0</data></frame>\n"
    "<frame><time>1.5</time><data>32,32,0</data></frame></keyframes>\n"
    "<keyframes_serial category=\"pos\"><expression>loopOut(type=\"pingpong\",numKeys=0)</expression>\n"
    "<frame><time>0.5</time><data>0,0,0</data></frame><frame><time>1.5</time><data>32,32,0</data></frame>\n"
    "</keyframes_serial></layer>\n"
    "<layer id=\"3\"><name>Badge</name><file_name>a.png</file_name><time>0 4 0 0</time>\n"
    "<setted_parent>2</setted_parent><width>8</width><height>8</height>\n"
    "<keyframes_serial category=\"alpha\"><frame><time>0</time><data>0</data></frame>\n"
    "<frame><time>1</time><data>100</data></frame></keyframes_serial></layer>\n"
    "<layer id=\"4\"><name>Camera</name><camera_zoom>64</camera_zoom><pos>32,32,-64</pos>\n"
    "<anchorpoint>32,32,0</anchorpoint></layer>\n"
    "<layer id=\"5\"><name>Group</name><time>0 4 0 0</time><alpha>50</alpha><children>\n"
    "<layer id=\"6\"><parent>5</parent><name>Inner</name><file_name>b.png</file_name><time>1 2 0 0</time>\n"
    "<width>8</width><height>8</height></layer></children></layer>\n";

// Guards against false alarms: a document using many features correctly must give no findings, not
// even the info ones that the seeded cases tolerate.
TEST(InspectFindings, CleanDocumentReportsNone) {
    mova::test::WorkDir dir("inspect-clean", false);
    WriteDocument(Composition(kClean));
    Inspection inspection;
    ASSERT_TRUE(Inspect(inspection, Options()));
    ASSERT_TRUE(inspection.bLoaded);
    // Both image names the document uses, a.png and b.png, have to be available in the working
    // directory for this to hold.
    EXPECT_TRUE(inspection.bResourcesReady);
    for (const Finding& f : inspection.vecFindings)
        ADD_FAILURE() << f.nLine << " " << f.strCode << ": " << f.strReason;
    // The link moved Badge under Card.
    ASSERT_EQ(inspection.vecNodes.size(), 7u);
    // Badge is written directly under the composition; its setted_parent of 2 makes Card, at index
    // 2, its parent.
    EXPECT_EQ(inspection.vecNodes[3]->pParent, inspection.vecNodes[2]);
}

// Runs the command line on documents of rising severity, then with bad arguments. Each
// WriteDocument replaces the document for the runs after it.
TEST(InspectFindings, StrictExitCodes) {
    mova::test::WorkDir dir("inspect-strict", false);
    WriteDocument(Composition(kClean));
    EXPECT_EQ(RunOnDocument({"--strict"}), kExitOk);

    // Info only: the composition has no time.
    WriteDocument("<composition id=\"0\"><width>8</width><height>8</height></composition>\n");
    EXPECT_EQ(RunOnDocument({"--strict"}), kExitOk);

    WriteDocument(Composition("<layer id=\"1\">\n<colour>red</colour>\n</layer>\n"));
    // The same warning passes without --strict and fails with it, and --json does not alter the
    // exit code.
    EXPECT_EQ(RunOnDocument({}), kExitOk);
    EXPECT_EQ(RunOnDocument({"--strict"}), kExitFindings);
    EXPECT_EQ(RunOnDocument({"--strict", "--json"}), kExitFindings);

    // An option lacking its value, a time that is not a number and an unknown option all count as
    // usage errors, kept apart from findings so that a script can tell a bad call from a bad
    // document.
    EXPECT_EQ(RunOnDocument({"--at"}), kExitUsage);
    EXPECT_EQ(RunOnDocument({"--at", "soon"}), kExitUsage);
    EXPECT_EQ(RunOnDocument({"--bogus"}), kExitUsage);
    std::string out;
    std::string err;
    // Calls RunInspect with its full argument list, because the file named here must not exist. An
    // unreadable path is a usage error even under --strict, and the message goes to the error
    // text.
    EXPECT_EQ(RunInspect({"missing.xml", "--strict"}, out, err), kExitUsage);
    EXPECT_NE(err.find("cannot read missing.xml"), std::string::npos);
}

TEST(InspectFindings, DocumentThatDoesNotLoadIsAnError) {
    mova::test::WorkDir dir("inspect-noload", false);
    // Nothing at all, text that is not XML, and well-formed XML whose composition has no id or
    // height, unlike the info-only document in StrictExitCodes, which has both.
    for (const char* text : {"", "<<<not xml", "<composition>\n<width>8</width>\n</composition>\n"}) {
        WriteDocument(text);
        Inspection inspection;
        ASSERT_TRUE(Inspect(inspection, Options()));
        FindingCounts counts = CountFindings(inspection.vecFindings);
        // At least one error is asked for, not an exact number, since a broken text may give rise
        // to several.
        EXPECT_GE(counts.nError, 1) << text;
        // The file can be read here, so the exit code is the one for findings and not the usage
        // error an unreadable path gives.
        EXPECT_EQ(RunOnDocument({"--strict"}), kExitFindings) << text;
    }
}

}  // namespace
}  // namespace mova::inspect::test
