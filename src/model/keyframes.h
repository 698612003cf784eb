// Filling keyframe lists and tracks from "keyframes" and "keyframes_serial"
// elements, and from the side data file when an element's own frames give
// nothing. Belongs to the reader: takes libxml2 nodes.
#pragma once

#include <cstddef>
#include <vector>

#include "model/data_file.h"
#include "model/sample_arena.h"
#include "model/sample_block.h"
#include "model/track.h"
#include "model/xml_text.h"

namespace mova {

// Whether the reader reads an element of this name inside a "frame" of a
// "keyframes" (serial false) or "keyframes_serial" (serial true) element.
bool IsFrameElement(const char* name, bool serial);

// `frames` is the element's first child; `dataAttribute` its "data" text or
// null. Appends to `keyframeList`.
void ParseKeyframes(DataFile& dataFile, const xmlNode* frames, const char* dataAttribute,
                    std::vector<Keyframe>& keyframeList);

// Appends samples to `track`, in `arena`, and takes the "expression" text;
// the component selector is the category's (see model/category.h).
void ParseSerial(DataFile& dataFile, SampleArena& arena, const xmlNode* frames, const char* dataAttribute,
                 Track& track, int componentSelector);

}  // namespace mova
