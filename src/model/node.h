// Node: one layer of a composition, or the composition itself (the root).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <mova/host_interface.h>

#include "model/sample_arena.h"
#include "model/track.h"
#include "platform/compiler.h"
#include "model/types.h"

namespace mova {

// The members are ordered by use, not by origin: what every frame reads (the
// resource, update and drawing walks, the transform) comes first, in as few
// cache lines as it fits, then the tracks, whose first members are the ones a
// frame reads; what only loading, the tools, cameras, video layers and unload
// read comes last.
struct Node {
    // ---- read on every frame ----
    Node* pParent = nullptr;             // structural parent while reading; transform parent after linking
    Node* pOrigParent = nullptr;         // the parent the document gave, kept by linking
    std::vector<Node*> vecChildren;      // owning; destroyed by the post-order walk, not here
    int32_t nId = -1;
    int32_t nSettedParentId = -1;
    float fOpacity = 100.0f;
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
    Matrix4 matWorld;
    Matrix4 matDraw;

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

// Asks for the part of a node's record that the frame's walks read and
// write (links, flags, static values, host objects, matrices): what lies
// before its tracks, which the update walk keeps apart.
inline void PrefetchNodeHead(const Node* node) {
    const char* line = reinterpret_cast<const char*>(node);
    const char* tracks = reinterpret_cast<const char*>(&node->trackPos);
    for (; line < tracks; line += 64) MOVA_PREFETCH(line);
}

}  // namespace mova
