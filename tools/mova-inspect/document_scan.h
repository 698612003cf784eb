// The inspector's own pass over the document, beside the library's reader:
// it follows the reader's rules step by step, but keeps the line of every
// layer and element and reports everything the reader passes over in
// silence (names it does not know, values it cannot read, layers and
// elements it stops before).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "finding.h"

namespace mova::inspect {

// One layer as the reader creates it, in document order (the composition
// first). Every child of a "children" element is one, element or not.
struct ScanLayer {
    long nLine = 0;
    int nParent = -1;              // index of the layer it is nested in
    std::vector<int> vecChildren;  // indices, in document order
    bool bElement = true;          // false: a comment or text taken as a layer
    bool bHasId = false;           // its elements were read
    int32_t nId = -1;
    std::string strName;  // "name" as the document writes it (UTF-8)
    // Line of the last element of each name that set a value ("file_name",
    // "setted_parent", "alpha", ...), and of the first "keyframes" and
    // "keyframes_serial" element of each category.
    std::map<std::string, long> mapElementLines;
    std::map<std::string, long> mapKeyframesLines;
    std::map<std::string, long> mapSerialLines;
};

struct DocumentScan {
    bool bRead = false;    // the file could be read
    bool bParsed = false;  // it parsed into a document with a root element
    std::vector<ScanLayer> vecLayers;
    std::vector<Finding> vecFindings;
};

// Reads `path` itself (plain file access, player-style separators allowed).
DocumentScan ScanDocument(const std::string& path);

// The line of the element `name` of the layer, or the layer's own line.
long LineOf(const ScanLayer& layer, const std::string& name);

}  // namespace mova::inspect
