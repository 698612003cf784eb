// The elements of a node element that set one value from their text: which
// names the reader knows, and what it makes of a text that does not fit.
// Belongs to the document pass: takes libxml2 nodes.
#pragma once

#include <string>
#include <vector>

#include <libxml/tree.h>

#include "finding.h"

namespace mova::inspect {

// False when the reader does not know the name (nothing is reported then).
// Otherwise reports an empty text, a number it cannot read, fewer numbers
// than the element holds, and a flag other than 0 or 1.
bool CheckValueElement(const xmlNode* element, const std::string& file, long line, int layer,
                       std::vector<Finding>& findings);

}  // namespace mova::inspect
