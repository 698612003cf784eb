// Packed files on a host that does what real engines do: reads that deliver
// less than asked or nothing, a tell that is off (everywhere, as a packed
// file's place in its archive, or at the end only), files that change size
// between the size query and the read, a side file that is a directory.
// Whatever was not delivered is never used: no made-up samples, no count
// from bytes that were never read, no document text past what arrived.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "reader_fixture.h"

namespace mova {
namespace {

using test::DataBytes;
using test::ReaderTest;
using test::Tree;

// Blocks at 4 in every reader: sampled, one-component and keyframes.
constexpr const char* kBlocks =
    "<keyframes_serial category=\"pos\" data=\"4 0\"/>"
    "<keyframes_serial category=\"rotate\" data=\"4 0\"/>"
    "<keyframes category=\"scale\" data=\"4 0\"/>";

// A header, then a block of three full entries (56 bytes in all).
std::string ThreeEntries() {
    DataBytes bytes;
    bytes.Int(0).Int(3).Floats({0, 1, 2, 3}).Floats({1, 4, 5, 6}).Floats({2, 7, 8, 9});
    return bytes.bytes();
}

struct Counts {
    size_t samples, rotate, keys;
    bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* out) {
    *out << "{" << c.samples << " samples, " << c.rotate << " rotate, " << c.keys << " keys}";
}

Counts CountsOf(const Node& root) {
    return {root.trackPos.vecSamples.size(), root.trackRotate.vecSamples.size(), root.vecKeyScale.size()};
}

TEST_F(ReaderTest, SideDataIsTakenOnlyFromWhatTheHostDelivered) {
    const std::string header(4, '\0');
    struct Case {
        const char* what;
        std::string data;
        std::function<void()> host;
        Counts expected;   // the rotate block's entries are 8 bytes long
    } cases[] = {
        {"a careful host", ThreeEntries(), [] {}, {3, 3, 3}},
        {"reads that deliver nothing", ThreeEntries(), [] { RecSetReadLimit(0); }, {0, 0, 0}},
        {"reads of 6 bytes", ThreeEntries(), [] { RecSetReadLimit(6); }, {0, 0, 0}},
        {"reads of 20 bytes", ThreeEntries(), [] { RecSetReadLimit(20); }, {1, 2, 1}},
        {"a file that shrank by 20 bytes", ThreeEntries(), [] { RecSetSizeChange(-20); }, {1, 3, 1}},
        {"a file that grew", ThreeEntries(), [] { RecSetSizeChange(100); }, {3, 3, 3}},
        {"a tell 4096 off everywhere", ThreeEntries(), [] { RecSetTellBias(4096, 0); }, {3, 3, 3}},
        {"a tell 4096 below everywhere", ThreeEntries(), [] { RecSetTellBias(-4096, 0); }, {3, 3, 3}},
        {"a size over-reported", ThreeEntries(), [] { RecSetTellBias(4096, 1); }, {3, 3, 3}},
        {"a size under-reported", ThreeEntries(), [] { RecSetTellBias(-20, 1); }, {1, 3, 1}},
        {"a header-only file, a tell 4096 off", header, [] { RecSetTellBias(4096, 0); }, {0, 0, 0}},
        {"a header-only file, its size over-reported", header, [] { RecSetTellBias(4096, 1); }, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecReset();
        RecSetHostileFiles(".data");
        c.host();
        Tree root = LoadBody(kBlocks, c.data);
        ASSERT_TRUE(root);
        EXPECT_EQ(CountsOf(*root), c.expected);
        // Every sample that is there is one the file holds.
        for (const SerialSample& s : root->trackPos.vecSamples) EXPECT_EQ(s.vData.x, 1 + 3 * s.fTime);
    }
}

// A folder named like the side file opens on Linux; seek and tell answer
// what they answer for a folder, and no read delivers a byte.
TEST_F(ReaderTest, SideFileThatIsAFolderGivesNothing) {
    std::filesystem::create_directory("doc.data");
    Tree root = Load("<layer id=\"0\">" + std::string(kBlocks) + "</layer>");
    ASSERT_TRUE(root);
    EXPECT_EQ(CountsOf(*root), (Counts{0, 0, 0}));
}

// Only the delivered part of the document is parsed: the rest of the buffer
// holds whatever the host left there (the hostile host writes 9s), which
// would otherwise run into the last text.
TEST_F(ReaderTest, DocumentIsParsedOnlyAsFarAsItWasDelivered) {
    const std::string document = "<layer id=\"0\"><width>64";
    const std::string rest = "</width><height>36</height></layer>";
    const long cut = -static_cast<long>(rest.size());
    struct Case {
        const char* what;
        std::string file;
        std::function<void()> host;
    } cases[] = {
        {"a read that stops short", document + rest, [&] { RecSetReadLimit(static_cast<long>(document.size())); }},
        {"a file that shrank", document + rest, [&] { RecSetSizeChange(cut); }},
        {"a size over-reported", document, [] { RecSetTellBias(100, 1); }},
        {"a tell off everywhere", document, [] { RecSetTellBias(100, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecReset();
        c.host();
        Tree root = Load(c.file);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->nWidth, 64);
        EXPECT_EQ(root->nHeight, -1);   // not delivered
    }
    RecReset();
    RecSetReadLimit(0);
    EXPECT_FALSE(Load(document + "</width></layer>"));
    EXPECT_EQ(Logged("Document not parse successfully. "), 1);
}

}  // namespace
}  // namespace mova
