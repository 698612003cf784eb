// Documents for the inspector's tests: a small composition written into a
// fresh working folder, with the files its layers name.
#pragma once

#include <string>
#include <vector>

#include "composition.h"
#include "documents.h"
#include "finding.h"
#include "work_dir.h"

namespace mova::inspect::test {

// A 64 x 64 composition of 4 seconds around `layers` (node elements that go
// inside its "children"). The document is doc.xml; its resource folder doc/
// holds a.png and b.png.
std::string Composition(const std::string& layers);

// Writes `xml` as doc.xml (and the resource folder) in the working folder.
void WriteDocument(const std::string& xml);

// The line of `xml` that holds `marker` (1 for the first line), 0 if none.
long LineOf(const std::string& xml, const std::string& marker);

// The findings of kind `code`.
std::vector<Finding> Of(const std::vector<Finding>& findings, const std::string& code);

// Options that inspect doc.xml.
InspectOptions Options();

// Runs the command on doc.xml with `extra` arguments; the report goes to `out`.
int RunOnDocument(const std::vector<std::string>& extra, std::string* out = nullptr);

}  // namespace mova::inspect::test
