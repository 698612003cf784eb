// The previewer's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mova::preview {

struct Background {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Options {
    std::string strComposition;
    std::string strOutput;       // -o: a frame sequence pattern, a still, a video
    std::string strSheet;        // --sheet
    std::string strSaveCheck;    // --save-check: a folder of golden frames to write
    std::string strCheck;        // --check: a folder of golden frames to compare with
    int nSheetFrames = 12;
    double fFps = 30.0;
    double fFrom = 0.0;
    double fTo = -1.0;           // < 0: the composition's length
    double fScale = 1.0;
    Background background;
    // --video-folder, first and second: the two folders MovaMainInit takes.
    std::string strVideoFolder1;
    std::string strVideoFolder2;
    bool bWindow = false;
    bool bHelp = false;
    // The valued options given on the command line, as spelled there: a
    // check takes its settings from its folder, and refuses others.
    std::vector<std::string> vecGiven;
};

bool Given(const Options& options, const std::string& name);

// False with `error` set on a command line that cannot be run.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);

// "black", "white", "transparent", "#rrggbb" or "#rrggbbaa".
bool ParseBackground(const std::string& text, Background& out);

const char* UsageText();

}  // namespace mova::preview
