#include "model/category.h"

#include <cstring>

namespace mova {
namespace {

struct Category {
    const char* name;
    std::vector<Keyframe> Node::*keyframes;
    Track Node::*track;
    int componentSelector;
};

// Rotations about one axis and the opacity are single numbers; the rest are
// three-component values.
constexpr Category kCategories[] = {
    {"pos", &Node::vecKeyPos, &Node::trackPos, kAllComponents},
    {"rotate", &Node::vecKeyRotate, &Node::trackRotate, kComponentZ},
    {"rotateX", &Node::vecKeyRotateX, &Node::trackRotateX, kComponentX},
    {"rotateY", &Node::vecKeyRotateY, &Node::trackRotateY, kComponentY},
    {"scale", &Node::vecKeyScale, &Node::trackScale, kAllComponents},
    {"anchorpoint", &Node::vecKeyAnchorPoint, &Node::trackAnchorPoint, kAllComponents},
    {"orientation", &Node::vecKeyOrientation, &Node::trackOrientation, kAllComponents},
    {"alpha", &Node::vecKeyAlpha, &Node::trackAlpha, kComponentX},
};

const Category* Find(const char* name) {
    if (!name) return nullptr;
    for (const Category& c : kCategories) {
        if (std::strcmp(c.name, name) == 0) return &c;
    }
    return nullptr;
}

}  // namespace

std::vector<Keyframe>* KeyframeListOf(Node& node, const char* category) {
    const Category* c = Find(category);
    return c ? &(node.*(c->keyframes)) : nullptr;
}

Track* TrackOf(Node& node, const char* category, int& componentSelector) {
    const Category* c = Find(category);
    if (!c) return nullptr;
    componentSelector = c->componentSelector;
    return &(node.*(c->track));
}

}  // namespace mova
