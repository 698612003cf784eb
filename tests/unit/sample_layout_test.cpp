#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/arena_blocks.h"
#include "model/node_tracks.h"
#include "model/sample_arena.h"
#include "reader_fixture.h"

namespace mova {
namespace {

using test::DataBytes;
using test::ReaderTest;
using test::Tree;

const NodeTrack& TrackNamed(const std::string& category) {
    for (const NodeTrack& t : kNodeTracks) {
        if (category == t.name) return t;
    }
    ADD_FAILURE() << "no track " << category;
    return kNodeTracks[0];
}

// One "keyframes_serial" element: `count` samples, in the side data file or
// in the document, whose values `tag` tells apart from every other element's.
struct Element {
    const char* category;
    int count;
    int tag;
    bool inDocument = false;
    int start = 0;   // the first sample's time; the others a second apart
};

// Sample i of an element, as the track holds it once read.
SerialSample Expected(const Element& e, int i) {
    const NodeTrack& t = TrackNamed(e.category);
    const float v = static_cast<float>(e.tag * 100 + i);
    SerialSample s{static_cast<float>(e.start + i), {}};
    if (t.components == kAllComponents) {
        s.vData = {v, v + 0.25f, v + 0.5f};
    } else {
        (t.components == kComponentX ? s.vData.x : t.components == kComponentY ? s.vData.y : s.vData.z) = v;
    }
    if (t.track == &Node::trackScale) s.vData = {s.vData.x / 100.0f, s.vData.y / 100.0f, s.vData.z / 100.0f};
    return s;
}

std::string Write(const Element& e, DataBytes& bytes) {
    const bool full = TrackNamed(e.category).components == kAllComponents;
    std::string xml = std::string("<keyframes_serial category=\"") + e.category + "\"";
    if (!e.inDocument) {
        xml += " data=\"" + std::to_string(bytes.Offset()) + " 0\"/>";
        bytes.Int(e.count);
        for (int i = 0; i < e.count; ++i) {
            const SerialSample s = Expected(Element{"pos", e.count, e.tag, false, e.start}, i);
            bytes.Float(s.fTime).Float(s.vData.x);
            if (full) bytes.Floats({s.vData.y, s.vData.z});
        }
        return xml;
    }
    xml += ">";
    for (int i = 0; i < e.count; ++i) {
        const SerialSample s = Expected(Element{"pos", e.count, e.tag, false, e.start}, i);
        xml += "<frame><time>" + std::to_string(e.start + i) + "</time><data>" + std::to_string(s.vData.x);
        if (full) xml += "," + std::to_string(s.vData.y) + "," + std::to_string(s.vData.z);
        xml += "</data></frame>";
    }
    return xml + "</keyframes_serial>";
}

bool SameSample(const SerialSample& a, const SerialSample& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// Tracks that lie side by side, `stride` samples a row (0: as many as
// they are).
struct Row {
    std::vector<std::string> tracks;
    size_t stride = 0;
    Row(std::initializer_list<std::string> names) : tracks(names) {}
    Row(std::vector<std::string> names, size_t rowStride = 0) : tracks(std::move(names)), stride(rowStride) {}
};

// The names of the "pos" and "alpha" tracks of children [first, last), in
// row order.
std::vector<std::string> PosAndAlphaOf(size_t first, size_t last) {
    std::vector<std::string> names;
    for (size_t n = first; n < last; ++n) {
        for (const char* track : {":pos", ":alpha"}) names.push_back("c" + std::to_string(n) + track);
    }
    return names;
}

// A node's tracks of one sample count lie time by time, the rest each on its
// own, and the groups of neighbouring nodes of one shape side by side in a
// block of the arena large enough (a kept block of that size, which the
// load takes for its first); every track reads back what its elements gave
// it, wherever it lies.
TEST_F(ReaderTest, TracksOfOneCountLieTimeByTime) {
    using Elements = std::vector<Element>;
    struct Case {
        const char* what;
        Elements before;
        std::vector<Elements> children;   // child layers', between the root's elements
        Elements after;
        // Tracks (root's, or "cN:" child N's) laid out together, in row
        // order; every other track lies on its own.
        std::vector<Row> rows;
        bool smallBlocks = false;   // the arena's own first blocks, too small for rows
    } cases[] = {
        {"eight tracks",
         {{"pos", 3, 1}, {"scale", 3, 2}, {"rotate", 3, 3}, {"rotateX", 3, 4}, {"rotateY", 3, 5},
          {"orientation", 3, 6}, {"alpha", 3, 7}, {"anchorpoint", 3, 8}},
         {}, {},
         {{"pos", "scale", "rotate", "rotateX", "rotateY", "orientation", "alpha", "anchorpoint"}}},
        {"in the document", {{"alpha", 2, 1, true}, {"pos", 2, 2, true}}, {}, {}, {{"alpha", "pos"}}},
        {"counts differ", {{"pos", 3, 1}, {"rotate", 2, 2}, {"scale", 3, 3}}, {}, {}, {{"pos", "scale"}}},
        {"two runs", {{"pos", 3, 1}, {"scale", 3, 2}, {"rotate", 2, 3}, {"alpha", 2, 4}}, {}, {},
         {{"pos", "scale"}, {"rotate", "alpha"}}},
        {"one sample each", {{"pos", 1, 1}, {"scale", 1, 2}}, {}, {}, {}},
        {"a track added to", {{"pos", 3, 1}, {"alpha", 3, 2}, {"rotate", 3, 3}, {"alpha", 1, 4, true}}, {}, {},
         {{"pos", "rotate"}}},
        {"a child between", {{"pos", 3, 1}}, {{{"pos", 3, 2}, {"alpha", 3, 3}}}, {{"scale", 3, 4}},
         {{"c0:pos", "c0:alpha"}}},
        // The first block holds 1,024 samples: the child's tracks do not all
        // fit after the root's, those that do go there each on its own.
        {"a block's end", {{"pos", 400, 1}, {"scale", 400, 2}},
         {{{"pos", 100, 3}, {"alpha", 100, 4}, {"rotate", 100, 5}}}, {}, {{"pos", "scale"}}, true},
        {"a run of one shape in small blocks", {{"pos", 2, 1}},
         std::vector<Elements>(3, Elements{{"pos", 3, 2}, {"alpha", 3, 3}}), {},
         {PosAndAlphaOf(0, 1), PosAndAlphaOf(1, 2), PosAndAlphaOf(2, 3)}, true},
        // A run of nodes of one shape: the first on its own, the rest side
        // by side, kMostRowColumns' room a row; the end of the read leaves
        // them so.
        {"three layers of one shape", {{"pos", 2, 1}},
         {{{"pos", 3, 2}, {"alpha", 3, 3}}, {{"pos", 3, 4}, {"alpha", 3, 5}}, {{"pos", 3, 6}, {"alpha", 3, 7}}}, {},
         {PosAndAlphaOf(0, 1), {PosAndAlphaOf(1, 3), 2 * kMostRowColumns}}},
        // The root's group, read after its children's, is of their shape.
        {"the parent after its children", {},
         {{{"pos", 3, 2}, {"alpha", 3, 3}}, {{"pos", 3, 4}, {"alpha", 3, 5}}}, {{"scale", 3, 6}, {"rotate", 3, 7}},
         {PosAndAlphaOf(0, 1), {{"c1:pos", "c1:alpha", "scale", "rotate"}, 2 * kMostRowColumns}}},
        // A node's first group goes side by side with its neighbours', the
        // others lie as they would alone.
        {"two groups a node", {},
         std::vector<Elements>(3, Elements{{"pos", 3, 2}, {"rotate", 2, 3}, {"alpha", 3, 4}, {"scale", 2, 5}}), {},
         {PosAndAlphaOf(0, 1),
          {"c0:rotate", "c0:scale"},
          {PosAndAlphaOf(1, 3), 2 * kMostRowColumns},
          {"c1:rotate", "c1:scale"},
          {"c2:rotate", "c2:scale"}}},
        // Other times, another count, another number of tracks each close
        // the block, which is packed to its own width; samples in the
        // document, of the same times, do not.
        {"shapes change",
         {},
         {{{"pos", 3, 2}, {"alpha", 3, 3}},
          {{"pos", 3, 4, true}, {"alpha", 3, 5, true}},
          {{"pos", 3, 6}, {"alpha", 3, 7}},
          {{"pos", 3, 8, false, 1}, {"alpha", 3, 9, false, 1}},
          {{"pos", 4, 10}, {"alpha", 4, 11}},
          {{"pos", 3, 12}, {"alpha", 3, 13}, {"scale", 3, 14}},
          {{"pos", 3, 15}, {"alpha", 3, 16}},
          {{"pos", 3, 17}, {"alpha", 3, 18}}},
         {},
         {PosAndAlphaOf(0, 1),
          PosAndAlphaOf(1, 3),
          PosAndAlphaOf(3, 4),
          PosAndAlphaOf(4, 5),
          {"c5:pos", "c5:alpha", "c5:scale"},
          PosAndAlphaOf(6, 7),
          {PosAndAlphaOf(7, 8), 2 * kMostRowColumns}}},
        // The root's samples leave 1,024 of the first block, 200 a group:
        // after the first, a block of rows of four fills it but for 24
        // samples, which hold none of the next group's tracks: that one
        // starts the next block on its own, and the block of rows after it
        // lies there.
        {"a block of rows that fills the block", {{"pos", 65024, 1}, {"scale", 65024, 9}},
         std::vector<Elements>(8, Elements{{"pos", 100, 2}, {"alpha", 100, 3}}), {},
         {{"pos", "scale"}, PosAndAlphaOf(0, 1), PosAndAlphaOf(1, 5), PosAndAlphaOf(5, 6),
          {PosAndAlphaOf(6, 8), 2 * kMostRowColumns}}},
        {"a full block of rows", {},
         std::vector<Elements>(kMostRowColumns + 2, Elements{{"pos", 2, 2}, {"alpha", 2, 3}}), {},
         {PosAndAlphaOf(0, 1), PosAndAlphaOf(1, kMostRowColumns + 1),
          {PosAndAlphaOf(kMostRowColumns + 1, kMostRowColumns + 2), 2 * kMostRowColumns}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReleaseSpareArenaBlocks();
        if (!c.smallBlocks) GiveBackArenaBlock(TakeArenaBlock(kLeastRowsBlockBytes));
        DataBytes bytes;
        bytes.Int(0);
        std::string body;
        for (const Element& e : c.before) body += Write(e, bytes);
        if (!c.children.empty()) {
            body += "<children>";
            for (size_t n = 0; n < c.children.size(); ++n) {
                body += "<layer id=\"" + std::to_string(n + 1) + "\">";
                for (const Element& e : c.children[n]) body += Write(e, bytes);
                body += "</layer>";
            }
            body += "</children>";
        }
        for (const Element& e : c.after) body += Write(e, bytes);
        Tree root = LoadBody(body, bytes.bytes());
        ASSERT_TRUE(root);
        ASSERT_EQ(root->vecChildren.size(), c.children.size());
        const auto samplesOf = [&](const std::string& name) -> const TrackSamples& {
            if (name[0] != 'c') return ((*root).*(TrackNamed(name).track)).vecSamples;
            const size_t colon = name.find(':');
            const Node& child = *root->vecChildren.at(std::stoul(name.substr(1, colon - 1)));
            return (child.*(TrackNamed(name.substr(colon + 1)).track)).vecSamples;
        };

        std::vector<const TrackSamples*> laidOut;
        for (const Row& r : c.rows) {
            const std::vector<std::string>& row = r.tracks;
            for (size_t k = 0; k < row.size(); ++k) {
                const TrackSamples& track = samplesOf(row[k]);
                laidOut.push_back(&track);
                EXPECT_EQ(track.stride(), r.stride ? r.stride : row.size()) << row[k];
                if (k == 0) continue;
                const TrackSamples& before = samplesOf(row[k - 1]);
                ASSERT_EQ(track.size(), before.size()) << row[k];
                for (size_t i = 0; i < track.size(); ++i) EXPECT_EQ(&track[i], &before[i] + 1) << row[k] << " " << i;
            }
        }
        std::vector<const Node*> nodes{root.get()};
        nodes.insert(nodes.end(), root->vecChildren.begin(), root->vecChildren.end());
        for (size_t n = 0; n < nodes.size(); ++n) {
            const Node* node = nodes[n];
            const Elements& read = n == 0 ? c.before : c.children[n - 1];
            for (const NodeTrack& t : kNodeTracks) {
                const TrackSamples& track = (node->*(t.track)).vecSamples;
                if (std::find(laidOut.begin(), laidOut.end(), &track) == laidOut.end()) {
                    EXPECT_EQ(track.stride(), 1u) << t.name;
                }
                std::vector<SerialSample> expected;
                for (const std::vector<Element>* elements : {&read, n > 0 ? nullptr : &c.after}) {
                    if (!elements) continue;
                    for (const Element& e : *elements) {
                        if (std::string(e.category) != t.name) continue;
                        for (int i = 0; i < e.count; ++i) expected.push_back(Expected(e, i));
                    }
                }
                ASSERT_EQ(track.size(), expected.size()) << t.name;
                for (size_t i = 0; i < expected.size(); ++i) {
                    EXPECT_TRUE(SameSample(track[i], expected[i])) << t.name << " sample " << i;
                }
            }
        }
    }
}

// A track never holds more samples than a frame's cursor counts: the
// arena refuses the room (the load fails as one too large for memory), and
// the editing calls throw before they change anything.
TEST(TrackSamples, HoldNoMoreThanACursorCounts) {
    SampleArena arena;
    TrackSamples read;
    SerialSample* room = arena.Reserve(read, 2);
    room[0] = {0.0f, {1, 2, 3}};
    room[1] = {1.0f, {4, 5, 6}};
    arena.Commit(read, 2);
    EXPECT_THROW(arena.Reserve(read, kMostTrackSamples - 1), std::bad_alloc);
    EXPECT_EQ(read.size(), 2u);

    TrackSamples edited{{0.0f, {1, 2, 3}}};
    EXPECT_THROW(edited.resize(kMostTrackSamples + 1), std::length_error);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].vData.z, 3.0f);
}

}  // namespace
}  // namespace mova
