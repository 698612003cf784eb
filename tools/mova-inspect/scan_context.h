// What the document pass carries from element to element. Internal to the
// pass; takes libxml2 nodes.
#pragma once

#include <map>
#include <string>

#include <libxml/tree.h>

#include "document_scan.h"
#include "side_data_check.h"

namespace mova::inspect {

struct ScanContext {
    DocumentScan& scan;
    const std::string& strFile;
    SideDataCheck& sideData;
};

// How many keyframes and samples a layer's elements have given so far, per
// category: the reader takes a "data" block only while the list is empty.
struct TrackCounts {
    std::map<std::string, size_t> keyframes;
    std::map<std::string, size_t> samples;
};

// The line libxml2 keeps for `node`, or that of the nearest element above it.
long NodeLine(const xmlNode* node);

// A "keyframes" (serial false) or "keyframes_serial" element of `layer`.
// False when it has no "category": the reader stops reading the layer there.
bool ScanTrackElement(ScanContext& context, const xmlNode* element, int layer, bool serial,
                      TrackCounts& counts);

}  // namespace mova::inspect
