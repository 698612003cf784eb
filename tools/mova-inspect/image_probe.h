// What the inspector needs to know of an image file to tell whether it
// covers what is drawn under it: its size and whether every pixel is opaque.
#pragma once

#include <string>

namespace mova::inspect {

struct ImageProbe {
    bool bRead = false;    // a PNG whose header could be read
    int nWidth = 0;
    int nHeight = 0;
    bool bOpaque = false;  // known to have no pixel below full alpha
};

// A PNG's size from its header; its opacity from its colour type, or, for
// one with an alpha channel, from its pixels where the build reads them.
// Anything else comes back unread.
ImageProbe ProbeImage(const std::string& path);

}  // namespace mova::inspect
