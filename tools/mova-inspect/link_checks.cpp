// Links and ids: what linking did with each "setted_parent", and which ids
// more than one layer carries.
#include <map>

#include "content_checks.h"
#include "model/tree.h"

namespace mova::inspect {
namespace {

const ScanLayer& Scanned(const Inspection& inspection, int index) {
    return inspection.scan.vecLayers[static_cast<size_t>(index)];
}

// Takes the finding's line from the named element of the scanned layer, and its file from the
// document option.
void Add(Inspection& inspection, Severity severity, const char* code, int index, const char* element,
         const std::string& reason) {
    AddFinding(inspection.vecFindings, severity, code, inspection.options.strDocument,
               LineOf(Scanned(inspection, index), element), index, reason);
}

// Names the document's parent, which is where a layer remains when its link finds no target or is
// refused.
std::string StaysUnder(const Inspection& inspection, int index) {
    int parent = Scanned(inspection, index).nParent;
    return "it stays under " + LayerLabel(inspection, parent);
}

// Works out what linking did from the tree it left: first whether the target exists, then whether
// the node now hangs under it, and last why it does not.
void CheckLink(Inspection& inspection, int index, const Node& node) {
    const int32_t target = node.nSettedParentId;
    const std::string said = "<setted_parent> " + std::to_string(target);
    auto found = inspection.session.mapIds.find(target);
    if (found == inspection.session.mapIds.end()) {
        Add(inspection, Severity::kWarning, "missing-link", index, "setted_parent",
            said + " names no layer: " + StaysUnder(inspection, index));
        return;
    }
    const Node* parent = found->second;
    // The link took effect, so there is nothing to report.
    if (node.pParent == parent) return;
    // Linking refuses a move that would put a layer under itself, or make
    // the tree deeper than its walks allow.
    if (IsSelfOrAncestor(&node, parent)) {
        // The node is the target itself or lies above it. If layer 5 holds layer 7 and asks to go
        // under 7, the move would close a loop.
        Add(inspection, Severity::kError, "link-cycle", index, "setted_parent",
            said + " would make the layer its own ancestor: refused, " + StaysUnder(inspection, index));
    } else {
        // With a loop ruled out, depth is the one refusal left.
        Add(inspection, Severity::kError, "link-too-deep", index, "setted_parent",
            said + " would nest the tree deeper than " + std::to_string(kMaxTreeDepth) +
                " levels: refused, " + StaysUnder(inspection, index));
    }
}

void CheckDuplicates(Inspection& inspection) {
    // Groups layer indexes by id, in ascending id order; layers without an id are left out, so
    // their default values do not count as duplicates.
    std::map<int32_t, std::vector<int>> byId;
    for (size_t i = 0; i < inspection.vecNodes.size(); ++i) {
        if (inspection.vecNodes[i] && Scanned(inspection, static_cast<int>(i)).bHasId) {
            byId[inspection.vecNodes[i]->nId].push_back(static_cast<int>(i));
        }
    }
    for (const auto& [id, layers] : byId) {
        if (layers.size() < 2 || id == -1) continue;  // -1 is reported as a bad id
        auto winner = inspection.session.mapIds.find(id);
        // The layer that links to this id resolve to, which is not reported itself. If layers 2, 5
        // and 9 carry id 7 and the map holds layer 2, findings go to 5 and 9, and both name the
        // line of 2.
        int first = winner == inspection.session.mapIds.end() ? -1 : IndexOf(inspection, winner->second);
        for (int index : layers) {
            if (index == first) continue;
            Add(inspection, Severity::kWarning, "duplicate-id", index, "",
                "id " + std::to_string(id) + " is also the id of the layer at line " +
                    std::to_string(first >= 0 ? Scanned(inspection, first).nLine : 0) + ", which links to " +
                    std::to_string(id) + " reach (the first in the reader's walk)");
        }
    }
}

}  // namespace

// Must run after linking, since it compares parents as they now stand. A target of -1 means that
// the layer asks for no link.
void CheckLinks(Inspection& inspection) {
    for (size_t i = 0; i < inspection.vecNodes.size(); ++i) {
        const Node* node = inspection.vecNodes[i];
        if (node && node->nSettedParentId != -1) CheckLink(inspection, static_cast<int>(i), *node);
    }
    CheckDuplicates(inspection);
}

void CheckComposition(Inspection& inspection) {
    const Node* root = inspection.session.pRoot;
    if (!root || inspection.vecNodes.empty()) return;
    // Index 0 is the composition itself.
    const ScanLayer& scanned = Scanned(inspection, 0);
    if (!scanned.bHasId) return;  // already reported: nothing of it is read
    if (!scanned.mapElementLines.count("time")) {
        Add(inspection, Severity::kInfo, "no-duration", 0, "",
            "the composition has no <time>: it plays without end (duration 1e8 s)");
    }
    // One bad side is enough: 1920 x 0 is reported too.
    if (root->nWidth <= 0 || root->nHeight <= 0) {
        Add(inspection, Severity::kWarning, "no-size", 0, "width",
            "the composition is " + std::to_string(root->nWidth) + " x " + std::to_string(root->nHeight) +
                ": the viewport is set to that size");
    }
}

}  // namespace mova::inspect
