/*
 * Flattens a linked tree into two arrays, one for creating host objects and one for drawing, then
 * joins them by node pointer. That join lets RefreshSteps carry newly created objects from a
 * resource step into the matching draw step without searching. The steps borrow pointers to nodes
 * and their results, so a walk must not be used once its tree is freed.
 */
#include "render/render_walk.h"

#include <algorithm>
#include <unordered_map>

#include "render/draw_records.h"
#include "render/flat_layer.h"

namespace mova {
namespace {

void AddResources(RenderWalk& walk, Node& node) {
    for (Node* child : node.vecChildren) AddResources(walk, *child);
    ResourceStep step;
    step.pNode = &node;
    // Even a node that already has its objects starts pending; its first pass through PrepareNode
    // lets RefreshSteps settle the state.
    step.nState = node.strFileName.empty() || node.bIsCamera ? kNeedsNothing : kPending;
    walk.vecResourceOrder.push_back(step);
}

// Answers the depth of the deepest node listed under `node`, itself counted.
size_t AddDrawSteps(RenderWalk& walk, Node& node, const Node* root) {
    const size_t place = walk.vecDrawOrder.size();
    DrawStep step = DrawStepOf(node, root);
    // Where the update will write, also for a tree that has no results yet.
    step.pFrame = &WritableFrameOf(node);
    walk.vecDrawOrder.push_back(step);
    size_t depth = 0;
    for (auto it = node.vecDrawList.rbegin(); it != node.vecDrawList.rend(); ++it) {
        depth = std::max(depth, AddDrawSteps(walk, **it, root));
    }
    // Reached by index because the recursion may reallocate the vector. A root listing two leaves
    // gets nEnd 3, and the leaves at places 1 and 2 get 2 and 3.
    walk.vecDrawOrder[place].nEnd = static_cast<uint32_t>(walk.vecDrawOrder.size());
    return depth + 1;
}

void LinkResourcesToDrawSteps(RenderWalk& walk) {
    std::unordered_map<const Node*, uint32_t> places;
    places.reserve(walk.vecDrawOrder.size());
    for (size_t i = 0; i < walk.vecDrawOrder.size(); ++i) {
        places.emplace(walk.vecDrawOrder[i].pNode, static_cast<uint32_t>(i));
    }
    for (ResourceStep& step : walk.vecResourceOrder) {
        auto found = places.find(step.pNode);
        // A node absent from the drawing order keeps kNoDrawStep, which RefreshSteps tests before
        // indexing.
        if (found != places.end()) step.nDrawStep = found->second;
    }
}

}  // namespace

void BuildRenderWalk(RenderWalk& walk, Node& root) {
    ClearRenderWalk(walk);
    AddResources(walk, root);
    walk.vecPending.resize(AddDrawSteps(walk, root, &root));
    LinkResourcesToDrawSteps(walk);
    // Set last: if an allocation above throws, the root stays null and the walk does not pass for
    // one built for this tree.
    walk.pRoot = &root;
}

void ClearRenderWalk(RenderWalk& walk) { walk = RenderWalk{}; }

DrawStep DrawStepOf(Node& node, const Node* root) {
    DrawStep step;
    step.pNode = &node;
    step.pFrame = &FrameOf(node);
    step.pBitmap = node.pBitmap;
    step.pTexture = node.pTexture;
    step.p3DObject = node.p3DObject;
    step.fStartTime = node.fStartTime;
    step.fEndTime = node.fEndTime;
    // Flags and times are copied once; RefreshSteps renews only the host objects. A flat, additive
    // video layer gets 4 + 8 + 16 = 28.
    uint8_t flags = 0;
    if (&node == root) flags |= kStepRoot;
    if (node.bIsCamera) flags |= kStepCamera;
    if (node.bIsMp4) flags |= kStepVideo;
    if (IsFlat(node, root)) flags |= kStepFlat;
    if (node.nBlendingMode == kBlendingModeAdd) flags |= kStepAdditive;
    step.nFlags = flags;
    return step;
}

void RefreshSteps(RenderWalk& walk, ResourceStep& step, bool ready) {
    Node& node = *step.pNode;
    step.pTexture = node.pTexture;
    step.p3DObject = node.p3DObject;
    // Copied even when the node is not ready: a texture whose quad was refused is kept here while
    // the state stays pending.
    if (step.nDrawStep != kNoDrawStep) {
        DrawStep& draw = walk.vecDrawOrder[step.nDrawStep];
        draw.pBitmap = node.pBitmap;
        draw.pTexture = node.pTexture;
        draw.p3DObject = node.p3DObject;
    }
    // A video layer is kept in step with the clock on every walk.
    if (!ready || node.bIsMp4) {
        step.nState = kPending;
    } else {
        step.nState = IsFlat(node, walk.pRoot) ? kReadyFlat : kReady3D;
    }
}

}  // namespace mova
