// Reading a composition document into a tree of nodes.
#pragma once

#include <string>

#include "host/host_api.h"
#include "model/node.h"

namespace mova {

// Reads the document at `path` (and its side data file) through the host's
// packed files. Answers the root, which the caller then owns with the whole
// tree, or null when the document cannot be opened, buffered or parsed; no
// node survives a failure. `hasVideo` tells whether any layer plays a video.
// The tree is built exactly as the document nests it; linking comes later.
Node* LoadComposition(const HostApi& host, const std::string& path, bool& hasVideo);

// The length of a composition whose root gives no "time" with a length: it
// plays without end.
inline constexpr float kEndlessDuration = 100000000.0f;

// The side data file beside `documentPath`: everything after the path's last
// "." replaced by "data" (the "." may lie in a folder name); a path without
// any "." is used as it is.
std::string SideDataPathOf(const std::string& documentPath);

}  // namespace mova
