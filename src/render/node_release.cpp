#include "render/node_release.h"

#include "model/node_tracks.h"

namespace mova {
namespace {

void FreeExpressionStates(Node& node) {
    for (const NodeTrack& t : kNodeTracks) (node.*(t.track)).pExprState.reset();
}

void ReleaseHostObjects(Node& node) {
    // A non-flat video layer draws with its bitmap's own texture, which the
    // bitmap releases with itself.
    if (node.pBitmap && node.pBitmap->GetTexture() == node.pTexture) {
        node.pBitmap->Release();
    } else {
        if (node.pBitmap) node.pBitmap->Release();
        if (node.pTexture) node.pTexture->Release();
    }
    node.pBitmap = nullptr;
    node.pTexture = nullptr;
    if (node.p3DObject) node.p3DObject->Release();
    node.p3DObject = nullptr;
}

}  // namespace

void DestroyNode(Node* node, VideoPlayer* videoPlayer) {
    if (!node) return;
    // Whatever video is open, this node's or not, even when it never played.
    if (node->bIsMp4 && videoPlayer) Close(*videoPlayer);
    FreeExpressionStates(*node);
    ReleaseHostObjects(*node);
    delete node;   // runtime part first, then the document part
}

}  // namespace mova
