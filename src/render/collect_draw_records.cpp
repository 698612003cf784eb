#include "render/collect_draw_records.h"

#include <cstdint>

#include "model/numeric.h"
#include "model/resource_path.h"
#include "render/node_resources.h"

namespace mova {
namespace {

// Copies the video's current frame into the layer's bitmap; false when the
// layer has nothing to show this frame.
bool UploadVideoFrame(Node& node, bool flat, const DrawTraversal& traversal) {
    if (!node.pBitmap || !traversal.pVideoPlayer) return false;
    if (!flat && !node.p3DObject && !node.pTexture) return false;
    const char* path =
        ResourcePath(traversal.strResourceFolder, node.strFileName, traversal.drawList.strVideoPath);
    if (!UploadFrame(*traversal.pVideoPlayer, node.pBitmap, node.nId, path)) return false;
    // A quad the host refused to create has nothing to attach the frame to.
    if (!flat && node.p3DObject) node.p3DObject->SetTexture(node.pTexture);
    return true;
}

}  // namespace

bool InTimeWindow(const Node& node, float time) {
    const double t = static_cast<double>(time) + kTimeWindowTolerance;
    return !(node.fStartTime > t || node.fEndTime < t);
}

bool FlatLayerShowsAt(float opacity) { return TruncToInt32(opacity) > 0; }

bool WindowMeetsComposition(double start, double end, double duration) {
    return start <= end && start - kTimeWindowTolerance <= duration && end - kTimeWindowTolerance >= 0;
}

void CollectDrawRecords(Node& node, const DrawTraversal& traversal) {
    // A camera hides itself and everything listed under it.
    if (node.bIsCamera) return;
    if (&node != traversal.pRoot && !InTimeWindow(node, traversal.fCompositionTime)) return;

    // Records of the listed nodes come first, the first listed last, so the
    // first listed is drawn on top of its siblings and the node below them.
    for (auto it = node.vecDrawList.rbegin(); it != node.vecDrawList.rend(); ++it) {
        CollectDrawRecords(**it, traversal);
    }

    const bool flat = IsFlat(node, traversal.pRoot);
    if (node.bIsMp4 && !UploadVideoFrame(node, flat, traversal)) return;

    const int32_t srcBlend = kBlendSrcAlpha;
    const int32_t destBlend =
        node.nBlendingMode == kBlendingModeAdd ? kBlendOne : kBlendInvSrcAlpha;
    DrawList& list = traversal.drawList;
    DrawRecordPool& pool = traversal.drawRecordPool;
    // matDraw exchanges y and z: the world translation's y is its third column.
    if (flat && FlatLayerShowsAt(node.fOpacity) && node.pBitmap) {
        QueueBitmapRecord(list, pool, node.pBitmap, node.matDraw.at(3, 0), node.matDraw.at(3, 2),
                          node.fOpacity, srcBlend, destBlend);
    }
    // A layer in 3D is drawn whatever its opacity, even at 0.
    if (node.p3DObject && node.pTexture) {
        QueueObjectRecord(list, pool, node.p3DObject, node.pTexture, node.fOpacity, srcBlend,
                          destBlend, node.matDraw);
    }
}

}  // namespace mova
