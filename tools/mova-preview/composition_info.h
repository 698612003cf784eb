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
    NotXml,       // the library reads no composition from it
    NoSize,       // the root gives no usable "width" and "height"
};

// The root's "width", "height" and "time" (in, length, ...) as the library's
// own reader reads them, the document's packed files being plain files.
// Anything but Read comes with `error` set; the library's verdict on the rest
// comes later.
InfoResult ReadCompositionInfo(const std::string& path, CompositionInfo& out, std::string& error);

}  // namespace mova::preview
