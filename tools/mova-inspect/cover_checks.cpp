// Layers that an opaque image drawn above them hides. The drawing traversal
// queues the first child listed last, so an exporter that lists its
// background first draws it over everything after it. The check takes the
// case it can decide for every moment at once: a flat image that nothing
// animates, at full opacity with normal blending, whose pixels are all
// opaque and cover the composition; a flat layer drawn before it whose time
// window lies within its own is never seen.
#include <algorithm>
#include <cmath>
#include <map>

#include "animation/update_pass.h"
#include "content_checks.h"
#include "draw_order.h"
#include "evaluate_at.h"
#include "image_probe.h"
#include "model/numeric.h"
#include "model/resource_path.h"
#include "native_file.h"
#include "render/node_resources.h"
#include "track_info.h"

namespace mova::inspect {
namespace {

struct Window {
    double start = 0;
    double end = 0;
};

// The window in which the layer and everything it is nested in show,
// within the composition.
Window ShownWindow(const Inspection& inspection, int index) {
    const double duration = inspection.session.pRoot->fTime[1];
    Window w{0, duration};
    for (int at = index; at > 0; at = inspection.scan.vecLayers[static_cast<size_t>(at)].nParent) {
        const Node* node = inspection.vecNodes[static_cast<size_t>(at)];
        if (!node) return Window{1, 0};
        w.start = std::max(w.start, double(node->fStartTime));
        w.end = std::min(w.end, double(node->fEndTime));
    }
    return w;
}

bool Animated(const Node& node) {
    for (const CategoryInfo& category : Categories()) {
        if (IsAnimated(node.*(category.track))) return true;
    }
    return false;
}

// Nothing moves it, and it stays where the document nests it.
bool StaticChain(const Inspection& inspection, int index) {
    for (int at = index; at >= 0; at = inspection.scan.vecLayers[static_cast<size_t>(at)].nParent) {
        const Node* node = inspection.vecNodes[static_cast<size_t>(at)];
        if (!node || Animated(*node) || node->nSettedParentId != -1) return false;
    }
    return true;
}

// A flat image drawn, whenever it shows, as an opaque bitmap over the whole
// composition; false when that cannot be known for every moment.
bool CoversAll(Inspection& inspection, int index, const Window& shown, std::map<double, AtReport>& at) {
    Node& node = *inspection.vecNodes[static_cast<size_t>(index)];
    const Node& root = *inspection.session.pRoot;
    if (KindOf(node) != LayerKind::kImage || !node.pBitmap || !IsFlat(node, &root) ||
        node.nBlendingMode == kBlendingModeAdd || shown.start > shown.end || !StaticChain(inspection, index)) {
        return false;
    }
    const ImageProbe image =
        ProbeImage(NativePath(ResourcePath(inspection.session.strResourceFolder, node.strFileName)));
    if (!image.bRead || !image.bOpaque || image.nWidth < root.nWidth || image.nHeight < root.nHeight) return false;
    auto found = at.find(shown.start);
    if (found == at.end()) {
        found = at.emplace(shown.start, EvaluateAt(inspection, static_cast<float>(shown.start))).first;
    }
    const LayerAt& layer = found->second.vecLayers[static_cast<size_t>(index)];
    const int x = TruncToInt32(layer.matDraw.at(3, 0));
    const int y = TruncToInt32(layer.matDraw.at(3, 2));
    return layer.bDrawn && layer.fOpacity >= 100.0f && x <= 0 && y <= 0 && x + image.nWidth >= root.nWidth &&
           y + image.nHeight >= root.nHeight;
}

}  // namespace

void CheckCovered(Inspection& inspection) {
    if (!inspection.session.pRoot) return;
    const Node* root = inspection.session.pRoot;
    const std::vector<int> order = DrawingOrder(inspection);
    std::map<double, AtReport> evaluated;
    for (size_t c = 1; c < inspection.vecNodes.size(); ++c) {
        if (order[c] <= 1) continue;
        const Window cover = ShownWindow(inspection, static_cast<int>(c));
        if (!CoversAll(inspection, static_cast<int>(c), cover, evaluated)) continue;
        for (size_t h = 1; h < inspection.vecNodes.size(); ++h) {
            Node* hidden = inspection.vecNodes[h];
            if (order[h] == 0 || order[h] >= order[c] || !hidden || !IsFlat(*hidden, root)) continue;
            const Window w = ShownWindow(inspection, static_cast<int>(h));
            if (w.start > w.end || w.start < cover.start || w.end > cover.end) continue;
            AddFinding(inspection.vecFindings, Severity::kWarning, "hidden-below", inspection.options.strDocument,
                       inspection.scan.vecLayers[h].nLine, static_cast<int>(h),
                       "drawn under " + LayerLabel(inspection, static_cast<int>(c)) + " (line " +
                           std::to_string(inspection.scan.vecLayers[c].nLine) +
                           "), an opaque image over the whole composition for all of its time: it is never "
                           "seen. The first layer listed is drawn on top; list a background last");
        }
    }
}

}  // namespace mova::inspect
