// The command line of mova-trace.
#pragma once

#include <string>
#include <vector>

namespace mova::trace {

// Frames nFirst to nLast, both included; nLast -1 runs until playback ends.
struct FrameRange {
    int nFirst = 0;
    int nLast = -1;
};

struct TraceOptions {
    std::string strDocument;            // as given, relative to the folder
    std::string strFolder;              // working directory; empty: the current one
    double fFps = 25.0;
    std::vector<FrameRange> vecFrames;  // empty: every frame until playback ends
    bool bFileCalls = true;
    bool bHelp = false;
    bool bVersion = false;
};

// False with a message in `error` when the command line cannot be used.
bool ParseOptions(int argc, char** argv, TraceOptions& options, std::string& error);

const char* UsageText();

bool IsFrameShown(const TraceOptions& options, int frame);

// The last frame to run, or -1 when the run goes on until playback ends.
int LastFrame(const TraceOptions& options);

}  // namespace mova::trace
