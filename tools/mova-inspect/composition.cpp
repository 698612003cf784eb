/*
 * Builds one inspection from two readings of the same document: a scan that knows the source
 * lines, and the library's own loading into a Session. LoadInspection runs the scan first, then
 * opens the composition, and Pair walks both trees together to fill vecNodes and mapIndex. The
 * other functions answer questions about a layer by its scan index, where 0 is the root, or by its
 * node.
 */
#include "composition.h"

#include "null_host.h"
#include "render/node_resources.h"
#include "session/lifecycle.h"
#include "session/player.h"

namespace mova::inspect {
namespace {

// Both passes create the layers in the same order, so the document's
// nesting (which every node keeps in vecDrawList) pairs them one to one.
void Pair(Inspection& inspection, int index, Node* node) {
    inspection.vecNodes[static_cast<size_t>(index)] = node;
    inspection.mapIndex[node] = index;
    const std::vector<int>& scanned = inspection.scan.vecLayers[static_cast<size_t>(index)].vecChildren;
    const std::vector<Node*>& read = node->vecDrawList;
    // A difference is reported but does not stop the walk. Children are paired by position as far
    // as both lists reach: with 3 scanned and 2 read, the third scanned layer and all below it
    // keep a null node.
    if (scanned.size() != read.size()) {
        AddFinding(inspection.vecFindings, Severity::kInfo, "inspector-mismatch",
                   inspection.options.strDocument,
                   inspection.scan.vecLayers[static_cast<size_t>(index)].nLine, index,
                   "the reader made " + std::to_string(read.size()) + " layers here, the inspector " +
                       std::to_string(scanned.size()) + ": lines below may be off");
    }
    for (size_t i = 0; i < scanned.size() && i < read.size(); ++i) Pair(inspection, scanned[i], read[i]);
}

}  // namespace

// The nodes belong to the session's composition, so the pointers in vecNodes and mapIndex are good
// only as long as this object lives.
Inspection::~Inspection() { UnloadComposition(session); }

bool LoadInspection(Inspection& inspection, const InspectOptions& options) {
    inspection.options = options;
    inspection.scan = ScanDocument(options.strDocument);
    if (!inspection.scan.bRead) return false;
    // Copied, so that later findings are added to the inspection's list while the scan keeps its
    // own.
    inspection.vecFindings = inspection.scan.vecFindings;
    // Sized before Pair, which writes by index; an entry it never reaches stays null, so users of
    // vecNodes must test for that.
    inspection.vecNodes.assign(inspection.scan.vecLayers.size(), nullptr);

    Session& s = inspection.session;
    // The host is bound before the session is given a document to open.
    BindSessionToHost(s, null_host::NullHostApi(null_host::Images::kRefusedWhenMissing));
    s.strVideoFolder1 = options.strVideoFolder1;
    s.strVideoFolder2 = options.strVideoFolder2;
    MovaPlayFile(s, options.strDocument.c_str());
    // The request is cleared because the composition is opened directly on the next line.
    s.bPlayRequested = false;
    inspection.bLoaded = OpenComposition(s);
    // Still true: the document was read, and the caller has to look at bLoaded before using the
    // nodes or the root.
    if (!inspection.bLoaded) return true;
    if (!inspection.scan.vecLayers.empty()) Pair(inspection, 0, s.pRoot);
    // Without video sync: the inspector plays no video.
    inspection.bResourcesReady = PrepareResources(s.host, *s.pRoot, s.pRoot, s.strResourceFolder);
    return true;
}

int IndexOf(const Inspection& inspection, const Node* node) {
    auto found = inspection.mapIndex.find(node);
    // Also -1 for a node that Pair left out, so the result must be tested before it is used as an
    // index.
    return found == inspection.mapIndex.end() ? -1 : found->second;
}

LayerKind KindOf(const Node& node) {
    // The order decides: a camera stays a camera even if it names a file, and a layer without a
    // file is a group whatever bIsMp4 says.
    if (node.bIsCamera) return LayerKind::kCamera;
    if (node.strFileName.empty()) return LayerKind::kGroup;
    return node.bIsMp4 ? LayerKind::kVideo : LayerKind::kImage;
}

const char* KindName(LayerKind kind) {
    switch (kind) {
        case LayerKind::kImage: return "image";
        case LayerKind::kVideo: return "video";
        case LayerKind::kCamera: return "camera";
        // Leaves the switch for the shared return, so the function has a result for every value.
        case LayerKind::kGroup: break;
    }
    return "group";
}

std::vector<int> DocumentAncestors(const Inspection& inspection, int index) {
    std::vector<int> ancestors;
    // Follows nParent until it is negative. If layer 5 lies in 2 and 2 in the root 0, the answer
    // is 2, 0; the layer itself is not included.
    for (int at = inspection.scan.vecLayers[static_cast<size_t>(index)].nParent; at >= 0;
         at = inspection.scan.vecLayers[static_cast<size_t>(at)].nParent) {
        ancestors.push_back(at);
    }
    return ancestors;
}

std::string LayerLabel(const Inspection& inspection, int index) {
    if (index == 0) return "the composition";
    // Accepts an index that names no layer, such as the -1 of IndexOf, and gives a neutral wording
    // for it.
    if (index < 0 || static_cast<size_t>(index) >= inspection.scan.vecLayers.size()) return "a layer";
    const ScanLayer& layer = inspection.scan.vecLayers[static_cast<size_t>(index)];
    if (!layer.bHasId) return "no id, line " + std::to_string(layer.nLine);
    std::string label = "layer " + std::to_string(layer.nId);
    if (!layer.strName.empty()) label += " \"" + layer.strName + "\"";
    return label;
}

}  // namespace mova::inspect
