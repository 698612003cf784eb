// The orders in which a frame's resource walk and drawing traversal visit a
// linked tree, built once at link time so that each frame loops over arrays
// instead of recursing through the records, and reads in each array what it
// needs of a node: the node record is reached only for what is not yet
// ready (a host object to create) and for video layers.
#pragma once

#include <cstdint>
#include <vector>

#include <mova/host_interface.h>

#include "model/node.h"

namespace mova {

// DrawStep::nFlags.
inline constexpr uint8_t kStepRoot = 1;        // the composition: never time-tested
inline constexpr uint8_t kStepCamera = 2;      // hides itself and what is listed under it
inline constexpr uint8_t kStepVideo = 4;       // its frame is uploaded on the way
inline constexpr uint8_t kStepFlat = 8;        // IsFlat
inline constexpr uint8_t kStepAdditive = 16;   // drawn with the additive blending mode

// A node of the drawing traversal, what the drawing reads of it, and where
// its subtree ends: the place after the last node listed under it. The host
// objects are the node's as the resource walk last left them.
struct DrawStep {
    Node* pNode = nullptr;
    const NodeFrame* pFrame = nullptr;   // the node's results (FrameOf) where the update writes them
    VyrBitmap* pBitmap = nullptr;
    VyrTexture* pTexture = nullptr;
    VyrProcedure3D* p3DObject = nullptr;
    float fStartTime = 0.0f;
    float fEndTime = 0.0f;
    uint32_t nEnd = 0;
    uint8_t nFlags = 0;
};

// ResourceStep::nState: what the resource walk still has to do for a node.
inline constexpr uint8_t kNeedsNothing = 0;   // no file, or a camera
inline constexpr uint8_t kPending = 1;        // objects to create, or a video to keep in step
inline constexpr uint8_t kReadyFlat = 2;      // a flat image layer with its bitmap
inline constexpr uint8_t kReady3D = 3;        // a 3D image layer with its texture and quad

inline constexpr uint32_t kNoDrawStep = UINT32_MAX;

struct ResourceStep {
    Node* pNode = nullptr;
    VyrTexture* pTexture = nullptr;        // kReady3D: attached on every walk
    VyrProcedure3D* p3DObject = nullptr;
    uint32_t nDrawStep = kNoDrawStep;      // the node's place in the drawing order
    uint8_t nState = kPending;
};

struct RenderWalk {
    const Node* pRoot = nullptr;            // the tree it was built for; null: none
    std::vector<ResourceStep> vecResourceOrder;   // children before parents along vecChildren
    // Along the document's nesting (vecDrawList), each node before what is
    // listed under it, the last listed first.
    std::vector<DrawStep> vecDrawOrder;
    // The traversal's working stack (the nodes whose records wait for their
    // subtree's), as deep as the nesting, so that a frame allocates nothing.
    std::vector<uint32_t> vecPending;
};

// Builds both orders of the tree under `root` as it stands, the nodes'
// results where they are then: build it after the tree's frame walk. The
// tree must not change shape while the walk is used, and its host objects
// must change only through the walk's resource pass.
void BuildRenderWalk(RenderWalk& walk, Node& root);

// Empties the walk and gives back its storage; touches no node.
void ClearRenderWalk(RenderWalk& walk);

// The drawing's view of `node` now, as a step of the walk holds it (for a
// traversal of the tree itself); nEnd is left 0.
DrawStep DrawStepOf(Node& node, const Node* root);

// Takes the node's host objects as they are into its steps, and what the
// resource walk still has to do for it, given that it `ready`.
void RefreshSteps(RenderWalk& walk, ResourceStep& step, bool ready);

}  // namespace mova
