/*
 * Finds a category's row in kNodeTracks by exact, case-sensitive name and applies its member
 * pointer to the node, so the result points into that node.
 */
#include "model/category.h"

#include <cstring>

namespace mova {
namespace {

const NodeTrack* Find(const char* name) {
    if (!name) return nullptr;
    for (const NodeTrack& c : kNodeTracks) {
        if (std::strcmp(c.name, name) == 0) return &c;
    }
    return nullptr;
}

}  // namespace

std::vector<Keyframe>* KeyframeListOf(Node& node, const char* category) {
    const NodeTrack* c = Find(category);
    return c ? &(node.*(c->keyframes)) : nullptr;
}

Track* TrackOf(Node& node, const char* category, int& componentSelector) {
    const NodeTrack* c = Find(category);
    if (!c) return nullptr;
    // Set only on a match; otherwise the caller's value stays.
    componentSelector = c->components;
    return &(node.*(c->track));
}

}  // namespace mova
