// Layers that can never be seen. Each test is one the drawing traversal
// makes, applied to every moment of the composition at once: a camera hides
// what is nested in it, a layer and everything nested in it show only
// inside their time windows, and a flat layer is drawn only at an opacity
// of 1 % or more.
#include <algorithm>
#include <cmath>
#include <limits>

#include "content_checks.h"
#include "animation/update_pass.h"
#include "render/collect_draw_records.h"
#include "render/node_resources.h"
#include "track_info.h"

namespace mova::inspect {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Image and video layers: the ones that draw something of their own.
bool ShowsAFile(const Node& node) {
    LayerKind kind = KindOf(node);
    return kind == LayerKind::kImage || kind == LayerKind::kVideo;
}

void Add(Inspection& inspection, int index, const std::string& reason) {
    AddFinding(inspection.vecFindings, Severity::kWarning, "never-visible", inspection.options.strDocument,
               inspection.scan.vecLayers[static_cast<size_t>(index)].nLine, index, reason);
}

std::string Window(double start, double end) { return Number(start) + "-" + Number(end) + " s"; }

// The largest magnitude the layer's own opacity takes at any time.
double OwnOpacityBound(const Node& node) {
    const Track& track = node.trackAlpha;
    if (track.vecSamples.empty()) {
        // A time product or a wiggle moves a static value without bound.
        if (track.pExprState && track.pExprState->nKind != kExprNoValueEffect) return kUnbounded;
        return std::fabs(node.vAlpha.x);
    }
    if (track.pExprState && track.pExprState->nKind == kExprTimeProduct) return kUnbounded;
    double bound = 0;
    for (const SerialSample& sample : track.vecSamples)
        bound = std::max(bound, std::fabs(double(sample.vData.x)));
    return bound;
}

// Opacity multiplies down the document's nesting, except that a layer
// whose link failed takes nothing from above.
double OpacityBound(const Inspection& inspection, int index) {
    double bound = 1.0;
    for (int at = index; at >= 0; at = inspection.scan.vecLayers[static_cast<size_t>(at)].nParent) {
        const Node* node = inspection.vecNodes[static_cast<size_t>(at)];
        if (!node) return kUnbounded;
        bound *= OwnOpacityBound(*node) / (at == index ? 1.0 : 100.0);
        if (node->nSettedParentId != -1 && !node->pOrigParent) break;
    }
    return bound;
}

bool UnderCamera(Inspection& inspection, int index) {
    for (int at : DocumentAncestors(inspection, index)) {
        const Node* node = inspection.vecNodes[static_cast<size_t>(at)];
        if (node && node->bIsCamera) {
            Add(inspection, index, "nested in camera " + LayerLabel(inspection, at) + ", which hides it");
            return true;
        }
    }
    return false;
}

bool OutsideTime(Inspection& inspection, int index, const Node& node) {
    const double duration = inspection.session.pRoot->fTime[1];
    if (!WindowMeetsComposition(node.fStartTime, node.fEndTime, duration)) {
        Add(inspection, index,
            "its time window " + Window(node.fStartTime, node.fEndTime) + " lies outside the composition's " +
                Window(0, duration));
        return true;
    }
    double start = node.fStartTime;
    double end = node.fEndTime;
    for (int at : DocumentAncestors(inspection, index)) {
        const Node* parent = inspection.vecNodes[static_cast<size_t>(at)];
        if (at == 0 || !parent) continue;  // the composition's own window is never tested
        start = std::max(start, double(parent->fStartTime));
        end = std::min(end, double(parent->fEndTime));
        if (!WindowMeetsComposition(start, end, duration)) {
            Add(inspection, index,
                "its time window " + Window(node.fStartTime, node.fEndTime) + " never meets that of " +
                    LayerLabel(inspection, at) + " (" + Window(parent->fStartTime, parent->fEndTime) +
                    ") within the composition");
            return true;
        }
    }
    return false;
}

bool Transparent(Inspection& inspection, int index, Node& node) {
    const double bound = OpacityBound(inspection, index);
    const bool flat = IsFlat(node, inspection.session.pRoot);
    if (flat && bound < 1.0) {
        Add(inspection, index,
            "its opacity stays below 1 % (at most " + Number(bound) +
                " %), and a flat layer is drawn only from 1 %");
        return true;
    }
    if (!flat && bound == 0.0) {
        Add(inspection, index, "its opacity is 0 throughout: it is drawn fully transparent");
        return true;
    }
    return false;
}

bool IsIdentity(const Vec3& scale) { return scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f; }
bool IsZero(const Vec3& angles) { return angles.x == 0.0f && angles.y == 0.0f && angles.z == 0.0f; }

// The first element of the layer that rotates or scales it, with its line.
const char* TransformElement(const Node& node, const ScanLayer& scanned, long& line) {
    struct Candidate {
        const char* name;
        bool moves;
        const std::map<std::string, long>& lines;
        const char* key;
    };
    const Candidate candidates[] = {
        {"rotate", !IsZero(node.vRotate), scanned.mapElementLines, "rotate"},
        {"scale", !IsIdentity(node.vScale), scanned.mapElementLines, "scale"},
        {"orientation", !IsZero(node.vOrientation), scanned.mapElementLines, "orientation"},
        {"rotate", IsAnimated(node.trackRotate), scanned.mapSerialLines, "rotate"},
        {"rotateX", IsAnimated(node.trackRotateX), scanned.mapSerialLines, "rotateX"},
        {"rotateY", IsAnimated(node.trackRotateY), scanned.mapSerialLines, "rotateY"},
        {"scale", IsAnimated(node.trackScale), scanned.mapSerialLines, "scale"},
        {"orientation", IsAnimated(node.trackOrientation), scanned.mapSerialLines, "orientation"},
    };
    for (const Candidate& c : candidates) {
        if (!c.moves) continue;
        auto found = c.lines.find(c.key);
        line = found == c.lines.end() ? scanned.nLine : found->second;
        return c.name;
    }
    return nullptr;
}

}  // namespace

void CheckFlatTransforms(Inspection& inspection) {
    if (!inspection.session.pRoot) return;
    for (size_t i = 1; i < inspection.vecNodes.size(); ++i) {
        Node* node = inspection.vecNodes[i];
        if (!node || !ShowsAFile(*node) || !IsFlat(*node, inspection.session.pRoot)) continue;
        long line = 0;
        if (const char* what = TransformElement(*node, inspection.scan.vecLayers[i], line)) {
            AddFinding(inspection.vecFindings, Severity::kWarning, "flat-transform",
                       inspection.options.strDocument, line, static_cast<int>(i),
                       std::string(what) +
                           " is not shown: a flat layer is drawn as an unrotated, unscaled bitmap "
                           "at its position (a 3D layer shows it)");
        }
    }
}

void CheckVisibility(Inspection& inspection) {
    if (!inspection.session.pRoot) return;
    for (size_t i = 1; i < inspection.vecNodes.size(); ++i) {
        Node* node = inspection.vecNodes[i];
        if (!node || !ShowsAFile(*node)) continue;
        const int index = static_cast<int>(i);
        if (UnderCamera(inspection, index) || OutsideTime(inspection, index, *node)) continue;
        Transparent(inspection, index, *node);
    }
}

}  // namespace mova::inspect
