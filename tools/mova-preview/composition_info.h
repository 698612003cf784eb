// What the previewer needs to know of a composition before the library plays
// it: the size of its frames and its length.
#pragma once

#include <string>

namespace mova::preview {

struct CompositionInfo {
    int nWidth = -1;
    int nHeight = -1;
    double fDuration = 0.0;
    bool bHasTime = false;   // the root has a "time" element with a length
};

enum class InfoResult {
    Read,
    Unreadable,   // no such file, or not readable
    NotXml,       // parsed as the library parses it, no root element comes out
    NoSize,       // the root gives no usable "width" and "height"
};

// Reads the root element's "width", "height" and "time" (in, length, ...),
// parsing as the library does. Anything but Read comes with `error` set; the
// library's verdict on the rest comes later.
InfoResult ReadCompositionInfo(const std::string& path, CompositionInfo& out, std::string& error);

}  // namespace mova::preview
