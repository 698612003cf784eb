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
    std::string strComposition;  // the one being rendered
    // The compositions and folders given; several need "{name}" in every
    // output path, for the composition's file name without its extension.
    std::vector<std::string> vecCompositions;
    std::string strOutput;       // -o: a frame sequence pattern, a still, a video
    std::string strSheet;        // --sheet
    std::string strSaveCheck;    // --save-check: a folder of golden frames to write
    std::string strCheck;        // --check: a folder of golden frames to compare with
    int nSheetFrames = 12;
    double fFps = 30.0;
    double fFrom = 0.0;
    double fTo = -1.0;           // < 0: the composition's length
    double fScale = 1.0;
    int nWidth = 0;              // --size; 0: the composition's size times fScale
    int nHeight = 0;
    Background background;
    // --video-folder, first and second: the two folders MovaMainInit takes.
    std::string strVideoFolder1;
    std::string strVideoFolder2;
    bool bWindow = false;
    bool bHelp = false;
    bool bVersion = false;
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

// False with `error` set when the options cannot serve these compositions.
bool CheckSeveral(const Options& options, const std::vector<std::string>& compositions, std::string& error);

// The options for one of several compositions: "{name}" in its output paths
// replaced by `name`.
Options ForComposition(const Options& options, const std::string& composition, const std::string& name);

}  // namespace mova::preview
