#include "options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace mova::preview {
namespace {

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the value of an option given as "--name value" or "--name=value".
bool TakeValue(int argc, char** argv, int& i, const std::string& arg, const std::string& name,
               std::string& value, bool& matched) {
    matched = false;
    if (arg == name) {
        matched = true;
        if (i + 1 >= argc) return false;
        value = argv[++i];
        return true;
    }
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
        matched = true;
        value = arg.substr(name.size() + 1);
        return true;
    }
    return true;
}

// A check renders the frames its folder lists, with the settings kept there,
// and writes nothing but its difference images.
bool CheckAlone(const Options& o, std::string& error) {
    if (o.strCheck.empty()) return true;
    for (const char* name : {"--save-check", "-o", "--output", "--sheet", "--sheet-frames", "--to"}) {
        if (Given(o, name)) {
            error = std::string("--check renders the frames its folder lists: not with ") + name;
            return false;
        }
    }
    return true;
}

bool CheckRanges(const Options& o, std::string& error) {
    if (o.fFps <= 0 || o.fFps > 1000) error = "--fps must be above 0 and at most 1000";
    else if (o.fFrom < 0) error = "--from must not be negative";
    else if (o.fTo >= 0 && o.fTo <= o.fFrom) error = "--to must be later than --from";
    else if (o.fScale <= 0 || o.fScale > 16) error = "--scale must be above 0 and at most 16";
    else if (o.nSheetFrames < 1 || o.nSheetFrames > 400) error = "--sheet-frames must be 1 to 400";
    else if (o.strComposition.empty()) error = "no composition given";
    else if (!o.bWindow && o.strOutput.empty() && o.strSheet.empty() && o.strSaveCheck.empty() && o.strCheck.empty())
        error = "nothing to do: give -o, --sheet, --save-check, --check or --window";
    else if (o.bWindow && !(o.strSaveCheck.empty() && o.strCheck.empty()))
        error = "--save-check and --check render headless: not with --window";
    return error.empty() && CheckAlone(o, error);
}

bool AddVideoFolder(const std::string& folder, Options& o, std::string& error) {
    if (o.strVideoFolder1.empty()) {
        o.strVideoFolder1 = folder;
    } else if (o.strVideoFolder2.empty()) {
        o.strVideoFolder2 = folder;
    } else {
        error = "--video-folder is taken twice at most";
        return false;
    }
    return true;
}

}  // namespace

bool ParseBackground(const std::string& text, Background& out) {
    if (text == "black") return out = {0, 0, 0, 255}, true;
    if (text == "white") return out = {255, 255, 255, 255}, true;
    if (text == "transparent") return out = {0, 0, 0, 0}, true;
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    out = Options{};
    error.clear();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            out.bHelp = true;
            return true;
        }
        if (arg == "--window") {
            out.bWindow = true;
            continue;
        }
        struct Valued {
            const char* name;
            std::string* text;
            double* number;
        };
        std::string output, sheet, background, sheetFrames, videoFolder, saveCheck, check;
        const Valued valued[] = {
            {"-o", &output, nullptr},           {"--output", &output, nullptr},
            {"--sheet", &sheet, nullptr},       {"--background", &background, nullptr},
            {"--sheet-frames", &sheetFrames, nullptr}, {"--video-folder", &videoFolder, nullptr},
            {"--fps", nullptr, &out.fFps},      {"--from", nullptr, &out.fFrom},
            {"--to", nullptr, &out.fTo},        {"--scale", nullptr, &out.fScale},
            {"--save-check", &saveCheck, nullptr}, {"--check", &check, nullptr},
        };
        bool matched = false;
        for (const Valued& v : valued) {
            std::string value;
            if (!TakeValue(argc, argv, i, arg, v.name, value, matched)) {
                error = std::string(v.name) + " needs a value";
                return false;
            }
            if (!matched) continue;
            if (v.number && !ParseNumber(value, *v.number)) {
                error = std::string(v.name) + " needs a number, not '" + value + "'";
                return false;
            }
            if (v.text) *v.text = value;
            out.vecGiven.push_back(v.name);
            break;
        }
        if (matched) {
            if (!output.empty()) out.strOutput = output;
            if (!sheet.empty()) out.strSheet = sheet;
            if (!saveCheck.empty()) out.strSaveCheck = saveCheck;
            if (!check.empty()) out.strCheck = check;
            if (!background.empty() && !ParseBackground(background, out.background)) {
                error = "--background takes black, white, transparent, #rrggbb or #rrggbbaa, not '" +
                        background + "'";
                return false;
            }
            if (!videoFolder.empty() && !AddVideoFolder(videoFolder, out, error)) return false;
            double frames = 0;
            if (!sheetFrames.empty()) {
                if (!ParseNumber(sheetFrames, frames) || frames != std::floor(frames)) {
                    error = "--sheet-frames needs a whole number, not '" + sheetFrames + "'";
                    return false;
                }
                out.nSheetFrames = frames > 1000 ? 1000 : static_cast<int>(frames);
            }
            continue;
        }
        if (!arg.empty() && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (!out.strComposition.empty()) {
            error = "one composition at a time ('" + out.strComposition + "' and '" + arg + "')";
            return false;
        }
        out.strComposition = arg;
    }
    return CheckRanges(out, error);
}

bool Given(const Options& o, const std::string& name) {
    return std::find(o.vecGiven.begin(), o.vecGiven.end(), name) != o.vecGiven.end();
}

const char* UsageText() {
    return "usage: mova-preview COMPOSITION [options]\n"
           "\n"
           "Plays a composition through the library exactly as a game does, with the\n"
           "OpenGL ES reference host, and writes what it shows.\n"
           "\n"
           "  -o, --output PATH     frames/%04d.png: one PNG per frame (the folder is made);\n"
           "                        still.png: the frame at --from only\n"
           "  --sheet PATH.png      a contact sheet of evenly spaced frames\n"
           "  --sheet-frames N      frames on the sheet (12)\n"
           "  --fps N               frames per second (30); frame k shows time from + k / fps\n"
           "  --from SECONDS        first frame's time (0)\n"
           "  --to SECONDS          end of the render (the composition's length)\n"
           "  --scale FACTOR        output size as a factor of the composition's (1)\n"
           "  --background COLOUR   black, white, transparent, #rrggbb or #rrggbbaa (black)\n"
           "  --video-folder DIR    a folder where the library looks for video files; twice\n"
           "                        at most, the second searched first (none)\n"
           "  --save-check DIR      golden frames: the sheet's frames as PNGs in DIR, with\n"
           "                        their times and the settings in DIR/check.txt\n"
           "  --check DIR           renders DIR's frames again with its settings and\n"
           "                        compares; a frame that differs gets DIR/diff/N.png\n"
           "  --window              play in a window on the real clock: space pauses and\n"
           "                        resumes, left and right step a frame, R restarts,\n"
           "                        F5 reloads, Q quits\n"
           "\n"
           "Exit status: 0 done, 1 the composition or an output failed (with --check: a\n"
           "frame differs), 2 bad command line or unreadable check folder, 130 interrupted.\n";
}

}  // namespace mova::preview
