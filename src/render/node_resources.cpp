#include "render/node_resources.h"

#include "model/resource_path.h"

namespace mova {
namespace {

// Video layers: an empty bitmap the frames are copied into; in 3D the
// bitmap's own texture goes on a quad (attached after each frame upload).
// The video is kept in step with the clock on every walk, whether or not the
// objects exist yet.
bool PrepareVideoNode(const HostApi& host, Node& node, const Node* root,
                      const std::string& resourceFolder, const VideoSyncContext* videoSync) {
    if (videoSync && videoSync->pPlayer) {
        std::string own;
        std::string& path = videoSync->pStrLayerPath ? *videoSync->pStrLayerPath : own;
        ResourcePath(resourceFolder, node.strFileName, path);
        SyncVideo(*videoSync->pPlayer, node, path, *videoSync);
    }
    if (!node.pBitmap) node.pBitmap = host.MyBitmapCreateEmpty(node.nWidth, node.nHeight);
    if (IsFlat(node, root)) return node.pBitmap != nullptr;
    if (!node.pTexture && node.pBitmap) node.pTexture = node.pBitmap->GetTexture();
    if (!node.p3DObject) CreateQuad(host, node, node.nWidth, node.nHeight);
    return node.pTexture && node.p3DObject;
}

bool PrepareImageNode(const HostApi& host, Node& node, const Node* root,
                      const std::string& resourceFolder) {
    if (IsFlat(node, root)) {
        if (!node.pBitmap) {
            node.pBitmap = host.MyBitmapCreate(ResourcePath(resourceFolder, node.strFileName).c_str());
        }
        return node.pBitmap != nullptr;
    }
    if (!node.pTexture) {
        node.pTexture = host.Texture3DCreate(ResourcePath(resourceFolder, node.strFileName).c_str());
    }
    if (!node.p3DObject) CreateQuad(host, node, node.nWidth, node.nHeight);
    // Attached on every walk, not only after creation.
    if (node.pTexture && node.p3DObject) node.p3DObject->SetTexture(node.pTexture);
    return node.pTexture && node.p3DObject;
}

// The node's own objects; true for a node that needs none.
bool PrepareNode(const HostApi& host, Node& node, const Node* root,
                 const std::string& resourceFolder, const VideoSyncContext* videoSync) {
    if (node.strFileName.empty() || node.bIsCamera) return true;
    return node.bIsMp4 ? PrepareVideoNode(host, node, root, resourceFolder, videoSync)
                       : PrepareImageNode(host, node, root, resourceFolder);
}

}  // namespace

bool PrepareResources(const HostApi& host, Node& node, const Node* root,
                      const std::string& resourceFolder, const VideoSyncContext* videoSync) {
    // Every child is walked, also after one was not ready, so that a missing
    // image holds playback without holding back its siblings' objects.
    bool childrenReady = true;
    for (Node* child : node.vecChildren) {
        if (!PrepareResources(host, *child, root, resourceFolder, videoSync)) childrenReady = false;
    }
    return PrepareNode(host, node, root, resourceFolder, videoSync) && childrenReady;
}

bool PrepareResources(const HostApi& host, RenderWalk& walk, const Node* root,
                      const std::string& resourceFolder, const VideoSyncContext* videoSync) {
    // A node whose objects are all there costs what PrepareNode would do
    // for it (for a 3D image layer, attaching its texture), read from its
    // step; the others go through PrepareNode, and their steps take what it
    // created.
    ResourceStep* steps = walk.vecResourceOrder.data();
    const size_t count = walk.vecResourceOrder.size();
    bool ready = true;
    for (size_t i = 0; i < count; ++i) {
        ResourceStep& step = steps[i];
        if (step.nState == kNeedsNothing || step.nState == kReadyFlat) continue;
        if (step.nState == kReady3D) {
            step.p3DObject->SetTexture(step.pTexture);
            continue;
        }
        const bool nodeReady = PrepareNode(host, *step.pNode, root, resourceFolder, videoSync);
        RefreshSteps(walk, step, nodeReady);
        if (!nodeReady) ready = false;
    }
    return ready;
}

VyrProcedure3D* CreateQuad(const HostApi& host, Node& node, int32_t width, int32_t height) {
    node.p3DObject = host.Simple3DProcedureObjCreate(nullptr, 0, 1, 5, 6);
    if (!node.p3DObject) return nullptr;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Two triangles over x 0..w, z 0..h; the drawing matrix lays that plane
    // onto the layer.
    const float vertices[18] = {0, 0, h, w, 0, h, w, 0, 0, w, 0, 0, 0, 0, 0, 0, 0, h};
    const float texcoords[12] = {0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1};
    node.p3DObject->SetGeometry(2, vertices, texcoords);
    return node.p3DObject;
}

}  // namespace mova
