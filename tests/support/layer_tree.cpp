/*
 * Builds node trees for tests and compares vectors with readable failures. Every node lives in
 * nodes_, which owns it, while parent, child and draw-list links are plain pointers into that
 * storage. Nodes are added under an existing parent, optionally moved with Link, and then
 * initialised together by InitAll.
 */
#include "layer_tree.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "animation/node_animation.h"

namespace mova::test {

LayerTree::LayerTree() { nodes_.push_back(std::make_unique<Node>()); }

LayerTree::LayerTree(int width, int height) : LayerTree() {
    root().nWidth = width;
    root().nHeight = height;
    root().fTime[1] = 10.0f;
}

Node& LayerTree::Add(Node& parent) {
    // Each node has its own allocation, so references handed out earlier stay valid when the
    // vector grows. The id is the node's index: the root holds slot 0, so the first added node
    // gets 1.
    nodes_.push_back(std::make_unique<Node>());
    Node& node = *nodes_.back();
    node.nId = static_cast<int32_t>(nodes_.size()) - 1;
    node.pParent = &parent;
    parent.vecChildren.push_back(&node);
    return node;
}

Node& LayerTree::AddLayer(Node& parent, const std::string& fileName, bool is3D) {
    Node& node = Add(parent);
    node.strFileName = fileName;
    node.bIs3D = is3D;
    node.nWidth = 100;
    node.nHeight = 50;
    node.fStartTime = 0.0f;
    node.fEndTime = 1000.0f;
    parent.vecDrawList.push_back(&node);
    return node;
}

// The node must already be among its parent's children, so the root cannot be linked. The old
// parent is saved before pParent is overwritten; draw lists are left as they were.
void LayerTree::Link(Node& node, Node& newParent) {
    std::vector<Node*>& siblings = node.pParent->vecChildren;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &node));
    node.pOrigParent = node.pParent;
    node.pParent = &newParent;
    node.nSettedParentId = newParent.nId;
    newParent.vecChildren.push_back(&node);
}

void LayerTree::InitAll() {
    // Runs in creation order, which puts a node after the parent it was added under.
    for (auto& node : nodes_) InitNodeAnimation(*node);
}

void SetSamples(Track& track, std::initializer_list<Sample> samples) {
    track.vecSamples.clear();
    for (const Sample& s : samples) track.vecSamples.push_back({s.time, {s.x, s.y, s.z}});
}

std::string Describe(const Vec3& v) {
    std::ostringstream out;
    // Nine significant digits are enough to tell any two different floats apart in a failure
    // message.
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance) {
    // The tolerance is inclusive and applies to each axis separately; a NaN fails the comparison
    // and so counts as not near.
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Describe(actual) << " is not within " << tolerance << " of " << Describe(expected);
}

}  // namespace mova::test
