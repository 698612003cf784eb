// Reading one node element of the document, and the elements nested in it.
// Belongs to the reader: takes libxml2 nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/data_file.h"
#include "model/node.h"
#include "model/sample_arena.h"
#include "model/xml_text.h"

namespace mova {

// What the children of node elements are, by the address of their name,
// as far as this document has shown them (node_reader.cpp).
struct ElementKinds {
    static constexpr size_t kSlots = 64;
    const xmlChar* names[kSlots] = {};
    uint8_t kinds[kSlots] = {};
};

// What one load carries from node to node.
struct ReadContext {
    DataFile& dataFile;
    SampleArena& arena;       // the root's: every sample of the composition
    bool bHasVideo = false;   // some node element had "is_mp4" 1
    ElementKinds elementKinds{};
};

// How the reader scans the text of an element that sets one value: one
// integer; one integer that is a size in pixels; an integer of which only 1
// turns the flag on; one number; one
// number whose element also makes the layer the camera, whatever its text;
// up to four numbers (in time, duration, offset); up to three numbers; three
// numbers in percent, each divided by 100 (a left-out one too); a text.
enum class ValueForm { kInt, kSize, kFlag, kFloat, kCameraZoom, kTime, kVec3, kScale, kText };

// The form of a value element the reader knows by `name`; none for any other.
std::optional<ValueForm> ValueFormOf(const char* name);

// Reads `element` into `node`, a default Node that already stands in its
// parent's vecChildren; `structuralParent` is null for the root. Children
// are created and read the same way.
void ParseNode(ReadContext& context, Node& node, const xmlNode* element, Node* structuralParent);

}  // namespace mova
