// A layer's eight animated properties: the one list that names them, the
// document's "category" for each, and where its track and keyframes sit in
// the node.
#pragma once

#include <vector>

#include "model/node.h"
#include "model/track.h"

namespace mova {

// Which components of a sample a "keyframes_serial" element gives: all three,
// or only x, y or z (the others stay 0).
enum ComponentSelector : int { kAllComponents = 0, kComponentX = 1, kComponentY = 2, kComponentZ = 3 };

struct NodeTrack {
    const char* name;                          // the "category" that names it
    Track Node::*track;
    std::vector<Keyframe> Node::*keyframes;
    ComponentSelector components;              // rotations about one axis and the opacity are one number
};

// In the order of the node's members, which is the order the update pass
// tests them in.
inline constexpr NodeTrack kNodeTracks[] = {
    {"pos", &Node::trackPos, &Node::vecKeyPos, kAllComponents},
    {"scale", &Node::trackScale, &Node::vecKeyScale, kAllComponents},
    {"rotate", &Node::trackRotate, &Node::vecKeyRotate, kComponentZ},
    {"rotateX", &Node::trackRotateX, &Node::vecKeyRotateX, kComponentX},
    {"rotateY", &Node::trackRotateY, &Node::vecKeyRotateY, kComponentY},
    {"orientation", &Node::trackOrientation, &Node::vecKeyOrientation, kAllComponents},
    {"alpha", &Node::trackAlpha, &Node::vecKeyAlpha, kComponentX},
    {"anchorpoint", &Node::trackAnchorPoint, &Node::vecKeyAnchorPoint, kAllComponents},
};

// Any of the node's eight tracks is animated. Inline: asked up to sixteen
// times per node and frame.
inline bool HasAnimation(const Node& node) {
    for (const NodeTrack& t : kNodeTracks) {
        if (IsAnimated(node.*(t.track))) return true;
    }
    return false;
}

}  // namespace mova
