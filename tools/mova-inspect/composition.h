// A composition as the game would hold it: read, linked and given its host
// objects by the library itself, on a Session of the inspector's own, beside
// the inspector's pass over the document that knows where each layer stands.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "document_scan.h"
#include "finding.h"
#include "model/node.h"
#include "session/session.h"
#include "video_probe.h"

namespace mova::inspect {

struct InspectOptions {
    std::string strDocument;
    std::string strVideoFolder1;  // as MovaMainInit's first folder (searched second)
    std::string strVideoFolder2;  // as its second (searched first)
    std::string strVideoModule;   // path of the video module; empty: the platform's search
    bool bAt = false;
    float fAt = 0.0f;
    bool bJson = false;
    bool bStrict = false;
};

struct Inspection {
    InspectOptions options;
    DocumentScan scan;
    Session session;
    bool bLoaded = false;          // the library loaded the document
    bool bResourcesReady = false;  // its resource pass would let the clock start
    // The reader's node of every scanned layer, by the same index (document
    // order); null where the two passes disagree.
    std::vector<Node*> vecNodes;
    std::map<const Node*, int> mapIndex;
    std::vector<Finding> vecFindings;
    VideoModule videoModule;  // the one that read frame sizes, if any was needed

    Inspection() = default;
    Inspection(const Inspection&) = delete;
    Inspection& operator=(const Inspection&) = delete;
    ~Inspection();
};

// False when the document cannot be read at all; everything else is a
// finding.
bool LoadInspection(Inspection& inspection, const InspectOptions& options);

// Index of `node` in document order, or -1.
int IndexOf(const Inspection& inspection, const Node* node);

enum class LayerKind { kGroup, kImage, kVideo, kCamera };
LayerKind KindOf(const Node& node);
const char* KindName(LayerKind kind);

// The layers of the document that `index` is nested in, nearest first.
std::vector<int> DocumentAncestors(const Inspection& inspection, int index);

// "layer 3 "Logo"", "the composition", "no id, line 12".
std::string LayerLabel(const Inspection& inspection, int index);

}  // namespace mova::inspect
