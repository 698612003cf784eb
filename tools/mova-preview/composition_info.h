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

// Reads the root element's "width", "height" and "time" (in, length, ...).
// False with `error` set when the file cannot be read or the root gives no
// size; the library's verdict on the rest comes later.
bool ReadCompositionInfo(const std::string& path, CompositionInfo& out, std::string& error);

}  // namespace mova::preview
