/*
 * Checks the values InitNodeAnimation derives from a node's raw fields. The three numbers in fTime
 * (in time, duration, offset) become a start and an end, each track's expression text becomes a
 * parsed state, and its samples become an ascending-or-not flag. Nested nodes end up in the draw
 * list in the order they were added.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <vector>

#include "animation/node_animation.h"
#include "layer_tree.h"
#include "model/node_tracks.h"

namespace mova {
namespace {

TEST(InitNodeAnimation, TimeWindow) {
    struct Case {
        float in, duration, offset;
        bool video;
        float start, end;
    } cases[] = {
        {1, 4, 0.5f, false, 0.5f, 4.5f},   // starts at in time minus offset
        {2, 3, 4, false, 0, 3},            // a negative start is clamped
        {2, 3, 4, true, 2, 5},             // a video's offset is a position in the video
        {5, 2, 5, false, 5, 7},            // no offset: the in time itself, not 0
        {3, 2, 3.0005f, false, 3, 5},
        {3, 2, 2.99f, false, 0.01f, 2.01f},
    };
    // The end is counted from the start after clamping: 2, 3, 4 gives 0 to 3, not 0 to 1. An
    // offset very close to the in time counts as none, so 3 and 3.0005 start at 3, while 3 and
    // 2.99 start at 0.01.
    for (const Case& c : cases) {
        Node node;
        node.fTime[0] = c.in, node.fTime[1] = c.duration, node.fTime[2] = c.offset;
        node.bIsMp4 = c.video;
        InitNodeAnimation(node);
        EXPECT_NEAR(node.fStartTime, c.start, 1e-6f) << c.in << " " << c.offset << " " << c.video;
        EXPECT_NEAR(node.fEndTime, c.end, 1e-6f) << c.in << " " << c.offset << " " << c.video;
    }
}

TEST(InitNodeAnimation, SetsUpDrawingListExpressionsAndSampleOrder) {
    test::LayerTree tree;
    Node& node = tree.Add(tree.root());
    Node& a = tree.Add(node);
    Node& b = tree.Add(node);
    std::vector<Track*> tracks;
    for (const NodeTrack& t : kNodeTracks) tracks.push_back(&(node.*(t.track)));
    for (Track* track : tracks) {
        track->strExpression = "time*4";
        test::SetSamples(*track, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    }
    test::SetSamples(node.trackAlpha, {{1, 0, 0, 0}, {0, 0, 0, 0}});
    // A NaN compares false with everything, yet one among the sample times must clear the flag.
    // The emptied rotation list still counts as ascending.
    test::SetSamples(node.trackScale, {{0, 0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}});
    node.trackRotate.vecSamples.clear();

    InitNodeAnimation(node);
    EXPECT_EQ(node.vecDrawList, (std::vector<Node*>{&a, &b}));
    for (size_t i = 0; i < std::size(tracks); ++i) {
        ASSERT_NE(tracks[i]->pExprState, nullptr) << i;
        EXPECT_EQ(tracks[i]->pExprState->fTimeFactor, 4) << i;
        bool ascending = tracks[i] != &node.trackAlpha && tracks[i] != &node.trackScale;
        EXPECT_EQ(tracks[i]->bSamplesAscending, ascending) << i;
    }
}

}  // namespace
}  // namespace mova
