// The frame size of a layer's video, read through the video module the
// player would use: the module is loaded, its instance opens the file, one
// frame is locked and measured, and the video is closed again.
#pragma once

#include <string>

namespace mova::inspect {

struct VideoModule {
    bool bTried = false;  // some layer needed it
    bool bLoaded = false;
    std::string strName;        // what was loaded, or what was looked for
    void* pInstance = nullptr;  // the module's VyrVideoDecoder
};

// `path` names the module file; empty looks for "VyrVideo.dll" as the
// platform does (on Linux libVyrVideo.so on the library search path).
VideoModule LoadVideoModule(const std::string& path);

struct FrameSize {
    bool bOpened = false;  // the instance opened the file
    bool bFrame = false;   // and answered a frame with its size
    int nWidth = 0;
    int nHeight = 0;
};

FrameSize ProbeFrameSize(const VideoModule& module, const std::string& videoPath);

}  // namespace mova::inspect
