// The layers of an inspection as the reports list them.
#include "draw_order.h"
#include "render/draw_records.h"
#include "render/node_resources.h"
#include "report.h"

namespace mova::inspect {
namespace {

// Judges the link after linking has run, by comparing the node's present parent with the layer its
// id maps to. The index is set only when the two agree; otherwise the caller's -1 stands.
std::string LinkOf(Inspection& inspection, const Node& node, int& linkedParent) {
    if (node.nSettedParentId == -1) return "";
    const std::string id = std::to_string(node.nSettedParentId);
    auto found = inspection.session.mapIds.find(node.nSettedParentId);
    if (found == inspection.session.mapIds.end()) return id + " missing";
    if (node.pParent != found->second) return id + " refused";
    linkedParent = IndexOf(inspection, found->second);
    return id;
}

}  // namespace

std::vector<LayerSummary> SummariseLayers(Inspection& inspection) {
    std::vector<LayerSummary> layers;
    const Node* root = inspection.session.pRoot;
    // The nodes, the scanned layers and this order share one index.
    const std::vector<int> order = DrawingOrder(inspection);
    for (size_t i = 0; i < inspection.vecNodes.size(); ++i) {
        Node* node = inspection.vecNodes[i];
        // A missing node gets no row, so a row's position can fall behind its nIndex. With node 2
        // missing, node 3 lands in row 2; go back to the nodes through nIndex.
        if (!node) continue;
        const ScanLayer& scanned = inspection.scan.vecLayers[i];
        LayerSummary layer;
        layer.nIndex = static_cast<int>(i);
        layer.nDepth = static_cast<int>(DocumentAncestors(inspection, layer.nIndex).size());
        layer.nDocumentParent = scanned.nParent;
        layer.strLink = LinkOf(inspection, *node, layer.nLinkedParent);
        layer.bHasId = scanned.bHasId;
        layer.nId = node->nId;
        layer.strName = scanned.strName;
        layer.pKind = KindName(KindOf(*node));
        // The composition keeps the default "-".
        if (node != root) layer.pDimension = IsFlat(*node, root) ? "2D" : "3D";
        layer.strFile = node->strFileName;
        layer.fStart = node->fStartTime;
        layer.fEnd = node->fEndTime;
        if (node == root) {
            // The composition is never tested against a window: it runs from 0 to its duration.
            layer.fStart = 0.0f;
            layer.fEnd = node->fTime[1];
        }
        layer.nWidth = node->nWidth;
        layer.nHeight = node->nHeight;
        layer.nBlendingMode = node->nBlendingMode;
        // A mode other than add reads as "normal"; the number beside it keeps the difference
        // visible.
        layer.pBlend = node->nBlendingMode == kBlendingModeAdd ? "add" : "normal";
        layer.nLine = scanned.nLine;
        layer.nDrawOrder = order[i];
        layers.push_back(std::move(layer));
    }
    return layers;
}

}  // namespace mova::inspect
