#include "evaluate_at.h"

#include <map>

#include "animation/matrix_math.h"
#include "animation/track_evaluation.h"
#include "animation/update_pass.h"
#include "model/numeric.h"
#include "render/collect_draw_records.h"
#include "render/node_resources.h"
#include "session/video_context.h"
#include "track_info.h"

namespace mova::inspect {
namespace {

// The bitmap draw's alpha for an opacity in percent (2.55 in single precision).
constexpr double kAlphaPerPercent = 2.549999952316284;

void EvaluateInto(const Node& node, const Track& track, const std::vector<Keyframe>& keys, float t,
                  Vec3& value, NoiseTable*& noise) {
    if (IsAnimated(track)) EvaluateTrack(node, track, keys, t, &value, nullptr, noise);
}

float EvaluateAngle(const Node& node, const Track& track, const std::vector<Keyframe>& keys, float t,
                    float staticValue, float Vec3::*component, NoiseTable*& noise) {
    if (!IsAnimated(track)) return staticValue;
    Vec3 value;
    EvaluateTrack(node, track, keys, t, &value, nullptr, noise);
    return value.*component;
}

// The property values the node transform starts from, evaluated the same way.
void EvaluateValues(const Node& node, float t, NoiseTable*& noise, LayerAt& at) {
    at.vPosition = node.vPos;
    at.vScale = node.vScale;
    at.vAnchorPoint = node.vAnchorPoint;
    Vec3 alpha = node.vAlpha;
    if (node.bIsCamera) {
        // A camera evaluates its point of interest, then its position.
        EvaluateInto(node, node.trackAnchorPoint, node.vecKeyAnchorPoint, t, at.vAnchorPoint, noise);
        EvaluateInto(node, node.trackPos, node.vecKeyPos, t, at.vPosition, noise);
        at.vRotation = node.vRotate;
    } else {
        EvaluateInto(node, node.trackPos, node.vecKeyPos, t, at.vPosition, noise);
        at.vRotation.z =
            EvaluateAngle(node, node.trackRotate, node.vecKeyRotate, t, node.vRotate.z, &Vec3::z, noise);
        at.vRotation.x =
            EvaluateAngle(node, node.trackRotateX, node.vecKeyRotateX, t, node.vRotate.x, &Vec3::x, noise);
        at.vRotation.y =
            EvaluateAngle(node, node.trackRotateY, node.vecKeyRotateY, t, node.vRotate.y, &Vec3::y, noise);
        EvaluateInto(node, node.trackScale, node.vecKeyScale, t, at.vScale, noise);
        EvaluateInto(node, node.trackAnchorPoint, node.vecKeyAnchorPoint, t, at.vAnchorPoint, noise);
        EvaluateInto(node, node.trackAlpha, node.vecKeyAlpha, t, alpha, noise);
    }
    if (IsAnimated(node.trackOrientation) && !node.bIsCamera) {
        EvaluateTrack(node, node.trackOrientation, node.vecKeyOrientation, t, nullptr, &at.qOrientation,
                      noise);
    } else {
        at.qOrientation = YawPitchRollQuaternion(node.vOrientation.y * kDegreesToRadians,
                                                 node.vOrientation.x * kDegreesToRadians,
                                                 node.vOrientation.z * kDegreesToRadians);
    }
    at.fOwnOpacity = alpha.x;
    at.fOpacity = node.fOpacity;
    at.matDraw = node.matDraw;
}

bool InWindow(const Node& node, float t) {
    const double shifted = static_cast<double>(t) + 0.001;
    return !(node.fStartTime > shifted || node.fEndTime < shifted);
}

std::string Window(const Node& node) { return Number(node.fStartTime) + "-" + Number(node.fEndTime) + " s"; }

std::string HowDrawn(const DrawRecord& record) {
    if (record.nKind == kBitmapRecord) {
        return "bitmap at " + std::to_string(TruncToInt32(record.fX)) + ", " +
               std::to_string(TruncToInt32(record.fY)) + ", alpha " +
               std::to_string(TruncToInt32(record.fOpacity * kAlphaPerPercent));
    }
    return "3D quad at opacity " + Number(record.fOpacity) + " %";
}

// The first test of the drawing traversal that the layer fails.
std::string WhyNotDrawn(Inspection& inspection, int index, Node& node, float t) {
    const LayerKind kind = KindOf(node);
    if (kind == LayerKind::kCamera) return "camera: never drawn";
    std::vector<int> ancestors = DocumentAncestors(inspection, index);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        const Node* parent = inspection.vecNodes[static_cast<size_t>(*it)];
        if (!parent) continue;
        if (parent->bIsCamera) return "nested in camera " + LayerLabel(inspection, *it);
        if (*it != 0 && !InWindow(*parent, t)) {
            return LayerLabel(inspection, *it) + ", which it is nested in, is outside its time window " +
                   Window(*parent);
        }
    }
    if (index != 0 && !InWindow(node, t)) {
        return "outside its time window " + Window(node) +
               " (shown from 1 ms before its start to 1 ms before its end)";
    }
    if (kind == LayerKind::kGroup) return "group: nothing of its own to draw";
    const bool flat = IsFlat(node, inspection.session.pRoot);
    if (flat ? !node.pBitmap : !(node.pTexture && node.p3DObject)) {
        return "objects missing: its file was not found";
    }
    if (kind == LayerKind::kVideo) return "no video frame: the inspector plays no video";
    if (flat && TruncToInt32(node.fOpacity) <= 0) {
        return "opacity " + Number(node.fOpacity) + " % is below 1 % (flat layer)";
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
    std::map<const void*, const DrawRecord*> drawn;
    for (const auto& record : list.vecRecords) drawn[record->pObject] = record.get();

    for (size_t i = 0; i < inspection.vecNodes.size(); ++i) {
        Node* node = inspection.vecNodes[i];
        if (!node) continue;
        LayerAt at;
        at.nIndex = static_cast<int>(i);
        EvaluateValues(*node, t, s.pNoiseTable, at);
        const void* objects[] = {node->pBitmap, node->p3DObject};
        for (const void* object : objects) {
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
