// The compositions a tool is given: files as named, and folders standing for
// every composition (.xml) beneath them.
#pragma once

#include <string>
#include <vector>

namespace mova::tools {

// Each folder among `given` becomes its .xml files, found recursively and in
// name order; anything else stays as given (a missing file is the tool's to
// report). False with `error` set for a folder that holds no composition.
bool ExpandCompositions(const std::vector<std::string>& given, std::vector<std::string>& out,
                        std::string& error);

// The exit status of a run of several: the worst one.
inline int WorstExit(int a, int b) { return a > b ? a : b; }

}  // namespace mova::tools
