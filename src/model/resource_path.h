// Where a layer's image or video file is found: the resource folder of the
// document followed by the layer's file name.
#pragma once

#include <string>

namespace mova {

// `resourceFolder` already ends in its separator (MovaPlayFile makes it so),
// so none is added; an empty folder leaves the file name as it is.
std::string ResourcePath(const std::string& resourceFolder, const std::string& fileName);

// The same written into `out`, whose storage is reused: for callers that need
// the path on every frame and must not allocate once it has grown to fit.
const char* ResourcePath(const std::string& resourceFolder, const std::string& fileName,
                         std::string& out);

}  // namespace mova
