// DIR/check.txt of a folder of golden frames: which frames were kept, at what
// times, and the settings they were rendered with. One "key value" line
// each, so that a change of it reads plainly in a diff.
#pragma once

#include <string>
#include <vector>

#include "options.h"

namespace mova::preview {

constexpr const char* kCheckManifestName = "check.txt";

struct CheckFrame {
    int nIndex = 0;          // frame k of the run, at from + k / fps
    double fSeconds = 0.0;   // as written, to the millisecond
};

struct CheckManifest {
    std::string strTool;          // "mova-preview 1.02": who wrote it
    std::string strComposition;   // as given then; for the reader only
    int nWidth = 0;
    int nHeight = 0;
    double fScale = 1.0;
    double fFps = 30.0;
    double fFrom = 0.0;
    Background background;
    std::string strVideoFolder1;
    std::string strVideoFolder2;
    std::vector<CheckFrame> vecFrames;   // ascending, none twice
};

// "mova-preview" and the version it was built as.
std::string ToolName();

// "0027.png" for frame 27: the kept frame, and its difference image in diff/.
std::string CheckFrameName(int index);

std::string FormatManifest(const CheckManifest& manifest);

// False with `error` naming the line on anything this tool did not write:
// an unknown key, a bad number, a frame whose time is not from + k / fps.
bool ParseManifest(const std::string& text, CheckManifest& out, std::string& error);

// The kept settings into `options`; false with `error` set where the command
// line gave another value for one of them.
bool TakeCheckSettings(const CheckManifest& manifest, Options& options, std::string& error);

}  // namespace mova::preview
