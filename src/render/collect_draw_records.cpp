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

bool InWindow(float start, float end, float time) {
    const double t = static_cast<double>(time) + kTimeWindowTolerance;
    return !(start > t || end < t);
}

// What the traversal does for a node after everything listed under it.
void QueueLayer(const DrawStep& step, const DrawTraversal& traversal) {
    const bool flat = (step.nFlags & kStepFlat) != 0;
    if ((step.nFlags & kStepVideo) && !UploadVideoFrame(*step.pNode, flat, traversal)) return;

    const int32_t srcBlend = kBlendSrcAlpha;
    const int32_t destBlend = (step.nFlags & kStepAdditive) ? kBlendOne : kBlendInvSrcAlpha;
    DrawList& list = traversal.drawList;
    DrawRecordPool& pool = traversal.drawRecordPool;
    const NodeFrame& frame = *step.pFrame;
    // matDraw exchanges y and z: the world translation's y is its third column.
    if (flat && FlatLayerShowsAt(frame.fOpacity) && step.pBitmap) {
        QueueBitmapRecord(list, pool, step.pBitmap, frame.matDraw.at(3, 0), frame.matDraw.at(3, 2),
                          frame.fOpacity, srcBlend, destBlend);
    }
    // A layer in 3D is drawn whatever its opacity, even at 0.
    if (step.p3DObject && step.pTexture) {
        QueueObjectRecord(list, pool, step.p3DObject, step.pTexture, frame.fOpacity, srcBlend,
                          destBlend, frame.matDraw);
    }
}

// A camera hides itself and everything listed under it; a layer out of its
// time window too.
bool Hidden(const DrawStep& step, const DrawTraversal& traversal) {
    if (step.nFlags & kStepCamera) return true;
    if (step.nFlags & kStepRoot) return false;
    return !InWindow(step.fStartTime, step.fEndTime, traversal.fCompositionTime);
}

}  // namespace

bool InTimeWindow(const Node& node, float time) {
    return InWindow(node.fStartTime, node.fEndTime, time);
}

bool FlatLayerShowsAt(float opacity) { return TruncToInt32(opacity) > 0; }

bool WindowMeetsComposition(double start, double end, double duration) {
    return start <= end && start - kTimeWindowTolerance <= duration && end - kTimeWindowTolerance >= 0;
}

void CollectDrawRecords(Node& node, const DrawTraversal& traversal) {
    const DrawStep step = DrawStepOf(node, traversal.pRoot);
    if (Hidden(step, traversal)) return;
    // Records of the listed nodes come first, the first listed last, so the
    // first listed is drawn on top of its siblings and the node below them.
    for (auto it = node.vecDrawList.rbegin(); it != node.vecDrawList.rend(); ++it) {
        CollectDrawRecords(**it, traversal);
    }
    QueueLayer(step, traversal);
}

void CollectDrawRecords(RenderWalk& walk, const DrawTraversal& traversal) {
    // Each node is queued once the traversal has left its subtree: the
    // pending stack holds the nodes whose subtree it is still in.
    const DrawStep* steps = walk.vecDrawOrder.data();
    const size_t count = walk.vecDrawOrder.size();
    uint32_t* pending = walk.vecPending.data();
    size_t depth = 0;
    for (size_t i = 0; i < count;) {
        while (depth > 0 && steps[pending[depth - 1]].nEnd <= i) QueueLayer(steps[pending[--depth]], traversal);
        if (Hidden(steps[i], traversal)) {
            i = steps[i].nEnd;
            continue;
        }
        pending[depth++] = static_cast<uint32_t>(i);
        ++i;
    }
    while (depth > 0) QueueLayer(steps[pending[--depth]], traversal);
}

}  // namespace mova
