// Layer trees built by hand for the tests: nodes are owned here (the
// library's nodes do not free their children), linked the way loading links
// them, and set up the way loading, linking and the transform leave them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/node.h"

namespace mova::test {

class LayerTree {
public:
    // A bare root; or, sized, a composition of `width` x `height` that plays
    // for ten seconds, as the drawing tests want it.
    LayerTree();
    LayerTree(int width, int height);

    Node& root() { return *nodes_.front(); }

    // A new node at the end of `parent`'s children, read under it.
    Node& Add(Node& parent);

    // A layer as the drawing walk finds it: added as above and listed in the
    // parent's drawing list, 100 x 50, active all the time, drawn at the
    // origin; `fileName` empty for a group.
    Node& AddLayer(Node& parent, const std::string& fileName = "", bool is3D = false);

    // Moves `node` under `newParent` as linking does: the layer it was read
    // under becomes its pOrigParent, and it remembers the id it was linked by.
    void Link(Node& node, Node& newParent);

    // InitNodeAnimation on every node, parents first.
    void InitAll();

private:
    std::vector<std::unique_ptr<Node>> nodes_;
};

struct Sample {
    float time, x, y, z;
};
void SetSamples(Track& track, std::initializer_list<Sample> samples);

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f);

std::string Describe(const Vec3& v);

}  // namespace mova::test
