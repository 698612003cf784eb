// Reading one node element of the document, and the elements nested in it.
// Belongs to the reader: takes libxml2 nodes.
#pragma once

#include "model/data_file.h"
#include "model/node.h"
#include "model/xml_text.h"

namespace mova {

// What one load carries from node to node.
struct ReadContext {
    DataFile& dataFile;
    bool bHasVideo = false;   // some node element had "is_mp4" 1
};

// Reads `element` into `node`, a default Node that already stands in its
// parent's vecChildren; `structuralParent` is null for the root. Children
// are created and read the same way.
void ParseNode(ReadContext& context, Node& node, const xmlNode* element, Node* structuralParent);

}  // namespace mova
