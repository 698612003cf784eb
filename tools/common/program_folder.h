// Where a tool finds the modules it loads: beside itself, in the layout of an
// installed tree (bin/TOOL, lib/movarender/...) or of the build tree, so that
// a tree that is installed, unpacked or moved works from anywhere.
#pragma once

#include <string>

namespace mova::tools {

// The folder of the running program; empty when the platform does not say.
std::string ProgramFolder();

// The first of `folders` (relative to the program's folder, separated by
// '|') that holds `file`, as a path; empty when none does.
std::string FindBesideProgram(const std::string& folders, const std::string& file);

}  // namespace mova::tools
