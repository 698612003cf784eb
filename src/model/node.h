// Node: one layer of a composition, or the composition itself (the root).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <mova/host_interface.h>

#include "model/track.h"
#include "model/types.h"

namespace mova {

struct Node {
    // ---- document part: filled by the reader ----
    int32_t nId = -1;
    int32_t nSettedParentId = -1;
    Node* pParent = nullptr;             // structural parent while reading; transform parent after linking
    std::vector<Node*> vecChildren;      // owning; destroyed by the post-order walk, not here
    int32_t nWidth = -1;
    int32_t nHeight = -1;
    bool bIs3D = false;
    Vec3 vAlpha{100.0f, 0.0f, 0.0f};
    float fTime[4] = {0.0f, 0.0f, 0.0f, 0.0f};   // in time, duration, offset, unused
    std::string strName;
    std::string strTypeName;
    std::string strItemName;
    std::string strFileName;
    Vec3 vPos;
    Vec3 vRotate;
    Vec3 vScale{1.0f, 1.0f, 1.0f};
    Vec3 vAnchorPoint;
    Vec3 vOrientation;
    Vec3 vCameraZoom;
    bool bIsCamera = false;
    bool bIsMp4 = false;

    std::vector<Keyframe> vecKeyPos;
    std::vector<Keyframe> vecKeyRotate;
    std::vector<Keyframe> vecKeyRotateX;
    std::vector<Keyframe> vecKeyRotateY;
    std::vector<Keyframe> vecKeyScale;
    std::vector<Keyframe> vecKeyAnchorPoint;
    std::vector<Keyframe> vecKeyOrientation;
    std::vector<Keyframe> vecKeyAlpha;

    Track trackPos;
    Track trackScale;
    Track trackRotate;
    Track trackRotateX;
    Track trackRotateY;
    Track trackOrientation;
    Track trackAlpha;
    Track trackAnchorPoint;

    int32_t nBlendingMode = -1;

    // ---- runtime part: filled by linking, animation, rendering and video ----
    VyrBitmap* pBitmap = nullptr;        // owned
    VyrTexture* pTexture = nullptr;      // owned unless it is pBitmap's own texture
    VyrProcedure3D* p3DObject = nullptr; // owned
    Matrix4 matWorld;
    Matrix4 matDraw;
    bool bTransformDirty = true;
    int32_t nFlatState = 2;              // 2 unknown, 1 flat, 0 not flat
    float fOpacity = 100.0f;
    Node* pOrigParent = nullptr;
    std::vector<Node*> vecDrawList;      // the document's nesting, not owning
    float fStartTime = 0.0f;
    float fEndTime = 0.0f;
    bool bVideoSeekDone = false;
    bool bVideoPlayIssued = false;
};

}  // namespace mova
