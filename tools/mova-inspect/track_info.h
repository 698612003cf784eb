// What each animated track of a layer holds, as the player will use it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/node.h"

namespace mova::inspect {

// A category and where its track and keyframes sit in a node. `nUsed` are
// the components the transform takes from the track's result (1 x, 2 y,
// 4 z; 0 for the orientation, which is a rotation, not a vector).
struct CategoryInfo {
    const char* name;
    Track Node::*track;
    std::vector<Keyframe> Node::*keyframes;
    int nUsed;
};

// In the order the update pass tests them.
const std::vector<CategoryInfo>& Categories();

struct TrackInfo {
    const CategoryInfo* pCategory = nullptr;
    const Track* pTrack = nullptr;
    size_t nSamples = 0;
    float fFirstTime = 0.0f;  // earliest and latest sample time
    float fLastTime = 0.0f;
    bool bInOrder = true;  // the sample times never decrease (and are numbers)
    size_t nKeyframes = 0;
    bool bAnimated = false;     // samples or a recognised expression
    std::string strExpression;  // the text, as the document holds it
    std::string strRecognised;  // what the player makes of it
};

// The node's tracks that hold samples or an expression text.
std::vector<TrackInfo> TracksOf(const Node& node);

// "wiggle x (freq 3, amp 20)", "time x 30", "loopOut cycle, numKeys 1",
// "not recognised: plays from its samples"; empty without a text.
std::string DescribeExpression(const Track& track);

// A short decimal for reports ("12.5", "-0.25").
std::string Number(double value);

}  // namespace mova::inspect
