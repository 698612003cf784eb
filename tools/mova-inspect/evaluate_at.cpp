/*
 * Brings the node tree to one time and reports what each layer looks like there. The time is
 * clamped first, then the update passes fill each node's frame state, then the drawing traversal
 * queues records for that same time. Each node is matched to its record through the bitmap or 3D
 * object both point to; a node without a match is put through a chain of tests that names the
 * reason. The session's tree and camera are changed on the way and stay at the evaluated time.
 */
#include "evaluate_at.h"

#include <map>

#include "animation/node_transform.h"
#include "animation/update_pass.h"
#include "model/numeric.h"
#include "render/collect_draw_records.h"
#include "render/execute_draw_record.h"
#include "render/node_resources.h"
#include "session/video_context.h"
#include "track_info.h"

namespace mova::inspect {
namespace {

// The property values the node transform starts from.
void EvaluateValues(const Node& node, float t, NoiseTable*& noise, LayerAt& at) {
    // These values are computed afresh from the tracks, while the effective opacity and matrix
    // below are read from the frame state, so the update pass for the same t has to run before
    // this.
    const LayerValues values = EvaluateLayerValues(node, t, noise);
    at.vPosition = values.vPosition;
    at.vRotation = values.vRotation;
    at.vScale = values.vScale;
    at.vAnchorPoint = values.vAnchorPoint;
    at.qOrientation = values.qOrientation;
    at.fOwnOpacity = values.fOpacity;
    at.fOpacity = FrameOf(node).fOpacity;
    at.matDraw = FrameOf(node).matDraw;
}

std::string Window(const Node& node) { return Number(node.fStartTime) + "-" + Number(node.fEndTime) + " s"; }

std::string HowDrawn(const DrawRecord& record) {
    if (record.nKind == kBitmapRecord) {
        return "bitmap at " + std::to_string(TruncToInt32(record.fX)) + ", " +
               std::to_string(TruncToInt32(record.fY)) + ", alpha " +
               std::to_string(BitmapAlpha(record.fOpacity));
    }
    return "3D quad at opacity " + Number(record.fOpacity) + " %";
}

// The first test of the drawing traversal that the layer fails.
std::string WhyNotDrawn(Inspection& inspection, int index, Node& node, float t) {
    // The order of the tests decides which reason is given when several apply: a group outside its
    // window is reported for its window, not for being a group.
    const LayerKind kind = KindOf(node);
    if (kind == LayerKind::kCamera) return "camera: never drawn";
    std::vector<int> ancestors = DocumentAncestors(inspection, index);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        const Node* parent = inspection.vecNodes[static_cast<size_t>(*it)];
        if (!parent) continue;
        if (parent->bIsCamera) return "nested in camera " + LayerLabel(inspection, *it);
        // Index 0, the composition, is exempt from the window test, here as an ancestor and below
        // as the layer itself.
        if (*it != 0 && !InTimeWindow(*parent, t)) {
            return LayerLabel(inspection, *it) + ", which it is nested in, is outside its time window " +
                   Window(*parent);
        }
    }
    if (index != 0 && !InTimeWindow(node, t)) {
        return "outside its time window " + Window(node) +
               " (shown from 1 ms before its start to 1 ms before its end)";
    }
    if (kind == LayerKind::kGroup) return "group: nothing of its own to draw";
    const bool flat = IsFlat(node, inspection.session.pRoot);
    // A flat layer needs only its bitmap; any other needs both texture and 3D object, and lacking
    // either one is enough to fail.
    if (flat ? !node.pBitmap : !(node.pTexture && node.p3DObject)) {
        return "objects missing: its file was not found";
    }
    if (kind == LayerKind::kVideo) return "no video frame: the inspector plays no video";
    if (flat && !FlatLayerShowsAt(FrameOf(node).fOpacity)) {
        return "opacity " + Number(FrameOf(node).fOpacity) + " % is below 1 % (flat layer)";
    }
    return "not drawn";
}

}  // namespace

AtReport EvaluateAt(Inspection& inspection, float seconds) {
    AtReport report;
    report.fAsked = seconds;
    Session& s = inspection.session;
    if (!s.pRoot) return report;
    const float duration = s.pRoot->fTime[1];
    // The comparison is false for NaN as well, so NaN becomes 0. With a duration of 10, asking for
    // -3 gives 0 and asking for 12 gives 10.
    float t = seconds > 0 ? seconds : 0.0f;
    if (t > duration) t = duration;
    report.fTime = t;

    // Playback's first frame is at 0; layers without animation keep what it gave them.
    AnimationContext context{s.camera, s.pRoot->nHeight, s.pNoiseTable};
    UpdateNodeTree(*s.pRoot, 0.0f, context);
    if (t != 0.0f) UpdateNodeTree(*s.pRoot, t, context);
    report.camera = s.camera;

    DrawList list;
    DrawRecordPool pool;
    CollectDrawRecords(*s.pRoot, DrawTraversal{s.pRoot, t, s.strResourceFolder, list, pool, VideoPlayerOf(s)});
    // The map holds plain pointers to records that the list and pool own, so it may be used only
    // until FreeDrawRecords below.
    std::map<const void*, const DrawRecord*> drawn;
    for (const auto& record : QueuedRecords(list)) drawn[record->pObject] = record.get();

    for (size_t i = 0; i < inspection.vecNodes.size(); ++i) {
        Node* node = inspection.vecNodes[i];
        if (!node) continue;
        LayerAt at;
        at.nIndex = static_cast<int>(i);
        EvaluateValues(*node, t, s.pNoiseTable, at);
        const void* objects[] = {node->pBitmap, node->p3DObject};
        for (const void* object : objects) {
            // A null object goes straight to end(), so a layer without objects cannot match a
            // record.
            auto found = object ? drawn.find(object) : drawn.end();
            if (found == drawn.end()) continue;
            at.bDrawn = true;
            at.strHow = HowDrawn(*found->second);
        }
        if (!at.bDrawn) at.strHow = WhyNotDrawn(inspection, at.nIndex, *node, t);
        report.vecLayers.push_back(std::move(at));
    }
    FreeDrawRecords(list, pool);
    return report;
}

}  // namespace mova::inspect
