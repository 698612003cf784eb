// Node: one layer of a composition, or the composition itself (the root).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <mova/host_interface.h>

#include "model/node_frame.h"
#include "model/sample_arena.h"
#include "model/track.h"
#include "platform/compiler.h"
#include "model/types.h"

namespace mova {

// The composition's record of a layer. A linked tree's frames read and write
// copies of what they need in the walks' arrays (see animation/frame_walk.h,
// render/render_walk.h); the members a frame still reaches come first: links,
// flags and host objects, then the tracks, whose first members are the ones
// a search that leaves its segment reads; what only loading, the tools,
// cameras, video layers and unload read comes last.
struct Node {
    Node* pParent = nullptr;             // structural parent while reading; transform parent after linking
    Node* pOrigParent = nullptr;         // the parent the document gave, kept by linking
    std::vector<Node*> vecChildren;      // owning; destroyed by the post-order walk, not here
    int32_t nId = -1;
    int32_t nSettedParentId = -1;
    bool bIs3D = false;
    bool bIsCamera = false;
    bool bIsMp4 = false;
    bool bTransformDirty = true;
    Vec3 vAlpha{100.0f, 0.0f, 0.0f};
    Vec3 vPos;
    Vec3 vRotate;
    Vec3 vScale{1.0f, 1.0f, 1.0f};
    Vec3 vAnchorPoint;
    Vec3 vOrientation;
    int32_t nFlatState = 2;              // 2 unknown, 1 flat, 0 not flat
    int32_t nBlendingMode = -1;
    float fStartTime = 0.0f;
    float fEndTime = 0.0f;
    VyrBitmap* pBitmap = nullptr;        // owned
    VyrTexture* pTexture = nullptr;      // owned unless it is pBitmap's own texture
    VyrProcedure3D* p3DObject = nullptr; // owned
    std::vector<Node*> vecDrawList;      // the document's nesting, not owning
    std::string strFileName;
    // Where the frame's results for this node are (FrameOf): the frame
    // walk's place once linked, else pOwnFrame; null before the first update.
    NodeFrame* pFrame = nullptr;
    std::unique_ptr<NodeFrame> pOwnFrame;

    Track trackPos;
    Track trackScale;
    Track trackRotate;
    Track trackRotateX;
    Track trackRotateY;
    Track trackOrientation;
    Track trackAlpha;
    Track trackAnchorPoint;

    // ---- read while loading, by the tools, by cameras and video layers ----
    int32_t nWidth = -1;
    int32_t nHeight = -1;
    float fTime[4] = {0.0f, 0.0f, 0.0f, 0.0f};   // in time, duration, offset, unused
    Vec3 vCameraZoom;
    bool bVideoSeekDone = false;
    bool bVideoPlayIssued = false;
    std::string strName;
    std::string strTypeName;
    std::string strItemName;

    std::vector<Keyframe> vecKeyPos;
    std::vector<Keyframe> vecKeyRotate;
    std::vector<Keyframe> vecKeyRotateX;
    std::vector<Keyframe> vecKeyRotateY;
    std::vector<Keyframe> vecKeyScale;
    std::vector<Keyframe> vecKeyAnchorPoint;
    std::vector<Keyframe> vecKeyOrientation;
    std::vector<Keyframe> vecKeyAlpha;

    // The root's: the samples of every track of the tree. Null in any other
    // node, and in a tree built by hand whose tracks hold their own samples.
    std::unique_ptr<SampleArena> pSampleArena;
};

// The node's matrices and opacity as the last update left them.
inline const NodeFrame& FrameOf(const Node& node) { return node.pFrame ? *node.pFrame : kNeverUpdated; }

// The same to write: a node without a place gets one of its own.
inline NodeFrame& WritableFrameOf(Node& node) {
    if (!node.pFrame) {
        node.pOwnFrame = std::make_unique<NodeFrame>();
        node.pFrame = node.pOwnFrame.get();
    }
    return *node.pFrame;
}

}  // namespace mova
