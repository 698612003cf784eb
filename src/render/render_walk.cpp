#include "render/render_walk.h"

#include <algorithm>

namespace mova {
namespace {

void AddResources(RenderWalk& walk, Node& node) {
    for (Node* child : node.vecChildren) AddResources(walk, *child);
    walk.vecResourceOrder.push_back(&node);
}

// Answers the depth of the deepest node listed under `node`, itself counted.
size_t AddDrawSteps(RenderWalk& walk, Node& node) {
    const size_t place = walk.vecDrawOrder.size();
    walk.vecDrawOrder.push_back({&node, 0});
    size_t depth = 0;
    for (auto it = node.vecDrawList.rbegin(); it != node.vecDrawList.rend(); ++it) {
        depth = std::max(depth, AddDrawSteps(walk, **it));
    }
    walk.vecDrawOrder[place].nEnd = static_cast<uint32_t>(walk.vecDrawOrder.size());
    return depth + 1;
}

}  // namespace

void BuildRenderWalk(RenderWalk& walk, Node& root) {
    ClearRenderWalk(walk);
    AddResources(walk, root);
    walk.vecPending.resize(AddDrawSteps(walk, root));
    walk.pRoot = &root;
}

void ClearRenderWalk(RenderWalk& walk) { walk = RenderWalk{}; }

}  // namespace mova
