/*
 * Turns the command line into Options and refuses combinations that cannot work before anything is
 * rendered. ParseOptions reads the arguments one by one, notes the name of each valued option in
 * vecGiven, and then has CheckRanges test the whole. Once folders have been expanded, CheckSeveral
 * looks at the real list of compositions, and ForComposition makes the options for each one by
 * filling in {name}. Errors come back as a false result with a message in `error`.
 */
#include "options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "command_line.h"
#include "frame_sink.h"

namespace mova::preview {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A check renders the frames its folder lists, with the settings kept there,
// and writes nothing but its difference images.
bool CheckAlone(const Options& o, std::string& error) {
    if (o.strCheck.empty()) return true;
    // Asks whether the option was typed, not what its value is, so one that repeats its default is
    // refused too. Both spellings of the output option are listed because Given compares names
    // literally.
    for (const char* name : {"--save-check", "-o", "--output", "--sheet", "--sheet-frames", "--to", "--size"}) {
        if (Given(o, name)) {
            error = std::string("--check renders the frames its folder lists: not with ") + name;
            return false;
        }
    }
    return true;
}

// The type of an output follows its name; a name of another type is refused
// before anything is rendered.
bool CheckOutputTypes(const Options& o, std::string& error) {
    if (!o.strSheet.empty() && tools::Extension(o.strSheet) != "png") {
        error = "--sheet writes a PNG file: its name must end in .png, not '" + o.strSheet + "'";
        return false;
    }
    if (o.strOutput.empty()) return true;
    const std::string type = tools::Extension(o.strOutput);
    if (type == "png") {
        // A percent sign marks a name meant as a pattern, so a malformed one is refused rather
        // than taken for the name of a still. A name without it passes as a still.
        if (o.strOutput.find('%') != std::string::npos && !IsFramePattern(o.strOutput)) {
            error = "'" + o.strOutput + "' is no frame pattern: use one %d or %0Nd, such as frames/%04d.png";
            return false;
        }
        return true;
    }
    // MOVA_PREVIEW_VIDEO decides at build time whether these types are accepted; without it the
    // user hears so here, before any rendering.
    if (type == "mp4" || type == "gif") {
#ifndef MOVA_PREVIEW_VIDEO
        error = "'" + o.strOutput + "': this build writes no video (FFmpeg's development packages were "
                "missing when it was configured); use frames/%04d.png";
        return false;
#else
        return true;
#endif
    }
    error = "-o writes .png (a frame pattern or a still), .mp4 or .gif, not '" + o.strOutput + "'";
    return false;
}

bool CheckRanges(const Options& o, std::string& error) {
    // One chain, so the first rule broken gives the message. It relies on `error` being empty on
    // entry, which ParseOptions sees to, because an empty `error` is what counts as success below.
    if (o.fFps <= 0 || o.fFps > 1000) error = "--fps must be above 0 and at most 1000";
    else if (o.fFrom < 0) error = "--from must not be negative";
    else if (o.fTo >= 0 && o.fTo <= o.fFrom) error = "--to must be later than --from";
    else if (o.fScale <= 0 || o.fScale > 16) error = "--scale must be above 0 and at most 16";
    else if (o.nWidth > 0 && Given(o, "--scale")) error = "--size and --scale both set the output size: give one";
    else if (o.nWidth > 0 && Given(o, "--save-check"))
        error = "golden frames keep their size as a --scale: not with --size";
    else if (o.nSheetFrames < 1 || o.nSheetFrames > 400) error = "--sheet-frames must be 1 to 400";
    else if (o.vecCompositions.empty()) error = "no composition given";
    else if (o.bWindow && o.vecCompositions.size() > 1) error = "--window plays one composition at a time";
    else if (!o.bWindow && o.strOutput.empty() && o.strSheet.empty() && o.strSaveCheck.empty() && o.strCheck.empty())
        error = "nothing to do: give -o, --sheet, --save-check, --check or --window";
    else if (o.bWindow && !(o.strSaveCheck.empty() && o.strCheck.empty()))
        error = "--save-check and --check render headless: not with --window";
    // Evaluated left to right and stopped at the first false, so a later check cannot replace an
    // earlier message.
    return error.empty() && CheckAlone(o, error) && CheckOutputTypes(o, error);
}

bool AddVideoFolder(const std::string& folder, Options& o, std::string& error) {
    // An empty string marks a free place: the first folder goes to strVideoFolder1, the second to
    // strVideoFolder2, and a third is refused.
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
    // The comma operator assigns `out` and then returns true. On every false path `out` keeps its
    // old value, as the digits are gathered in `c` first.
    if (text == "black") return out = {0, 0, 0, 255}, true;
    if (text == "white") return out = {255, 255, 255, 255}, true;
    if (text == "transparent") return out = {0, 0, 0, 0}, true;
    // A length of 7 or 9 leaves 6 or 8 digits after the '#', so the pairs below always have their
    // second digit and `k` stays within 0 to 3.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 255 for the form without it: #ff8000 gives 255, 128, 0, 255, while #ff800040
    // gives an alpha of 64.
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

namespace {

bool TakeNumber(tools::ArgReader& args, const char* name, const std::string& value, double& out) {
    if (!tools::ParseNumber(value, out)) args.Fail(std::string(name) + " needs a number, not '" + value + "'");
    return !args.Failed();
}

// One valued option; false when the argument is none of them.
bool TakeValued(tools::ArgReader& args, Options& out, std::string& error) {
    std::string v;
    // Only the part before '=' is kept, so --sheet=a.png is recorded as --sheet, the form Given is
    // asked for. Without an '=' substr takes the whole argument.
    const std::string name = args.Current().substr(0, args.Current().find('='));
    // A match does not mean a usable value: the branches that parse `v` test args.Failed() first,
    // so that nothing is parsed once a failure is noted. TakeValued returns true even then, and
    // ParseOptions finds the failure after its loop.
    auto is = [&](const char* option) { return args.Option(option, v); };
    if (is("-o") || is("--output")) {
        out.strOutput = v;
    } else if (is("--sheet")) {
        out.strSheet = v;
    } else if (is("--save-check")) {
        out.strSaveCheck = v;
    } else if (is("--check")) {
        out.strCheck = v;
    } else if (is("--video-folder")) {
        if (!args.Failed() && !AddVideoFolder(v, out, error)) args.Fail(error);
    } else if (is("--background")) {
        if (!args.Failed() && !ParseBackground(v, out.background)) {
            args.Fail("--background takes black, white, transparent, #rrggbb or #rrggbbaa, not '" + v + "'");
        }
    } else if (is("--sheet-frames")) {
        long long frames = 0;
        // Accepts far more than the 400 allowed, so that a number merely too large gets the
        // message about the range from CheckRanges and not the one about whole numbers.
        if (!args.Failed() && !tools::ParseWhole(v, 1, 1000000, frames)) {
            args.Fail("--sheet-frames needs a whole number, not '" + v + "'");
        }
        // Capped before the narrowing to int, yet still above 400: 5000 becomes 1000 and is
        // refused by CheckRanges.
        out.nSheetFrames = frames > 1000 ? 1000 : static_cast<int>(frames);
    } else if (is("--size")) {
        if (!args.Failed() && !tools::ParseSize(v, 16384, out.nWidth, out.nHeight)) {
            args.Fail("--size takes WIDTHxHEIGHT in pixels, each 1 to 16384, not '" + v + "'");
        }
    } else if (is("--fps")) {
        if (!args.Failed()) TakeNumber(args, "--fps", v, out.fFps);
    } else if (is("--from")) {
        if (!args.Failed()) TakeNumber(args, "--from", v, out.fFrom);
    } else if (is("--to")) {
        if (!args.Failed()) TakeNumber(args, "--to", v, out.fTo);
    } else if (is("--scale")) {
        if (!args.Failed()) TakeNumber(args, "--scale", v, out.fScale);
    } else {
        return false;
    }
    // Reached only when one of the options matched, so vecGiven holds no flags or compositions.
    out.vecGiven.push_back(name);
    return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    out = Options{};
    error.clear();
    tools::ArgReader args(std::vector<std::string>(argv + 1, argv + argc));
    // Flags are tried first, then valued options, then compositions; what is none of these is
    // reported as unknown. The branch with TakeValued is empty because the call in its condition
    // has done the work.
    while (args.Next()) {
        if (args.Flag("-h") || args.Flag("--help")) {
            out.bHelp = true;
        } else if (args.Flag("--version")) {
            out.bVersion = true;
        } else if (args.Flag("--window")) {
            out.bWindow = true;
        } else if (TakeValued(args, out, error)) {
        } else if (args.Positional()) {
            out.vecCompositions.push_back(args.Current());
        } else {
            args.Unknown();
        }
    }
    // Comes before the test for help, so a bad argument is an error even next to --help.
    if (args.Failed()) {
        error = args.Error();
        return false;
    }
    // Skips CheckRanges, which would refuse a plain --help for having no composition.
    if (out.bHelp || out.bVersion) return true;
    if (out.vecCompositions.size() == 1) out.strComposition = out.vecCompositions[0];
    return CheckRanges(out, error);
}

bool CheckSeveral(const Options& o, const std::vector<std::string>& compositions, std::string& error) {
    const size_t count = compositions.size();
    // A single composition cannot overwrite another's output, so its paths need no {name}.
    if (count < 2) return true;
    std::set<std::string> names;
    for (const std::string& composition : compositions) {
        // Only the file name without folder and extension counts, as that is what fills {name}:
        // a/intro.xml and b/intro.xml clash.
        if (!names.insert(std::filesystem::path(composition).stem().string()).second) {
            error = "two compositions are named '" + std::filesystem::path(composition).stem().string() +
                    "': {name} would give both the same outputs";
            return false;
        }
    }
    // Tested again after CheckRanges, which counts a folder as one composition however many it
    // holds.
    if (o.bWindow) {
        error = "--window plays one composition at a time";
        return false;
    }
    const std::pair<const char*, const std::string*> paths[] = {
        {"-o", &o.strOutput}, {"--sheet", &o.strSheet}, {"--save-check", &o.strSaveCheck}, {"--check", &o.strCheck}};
    for (const auto& [name, path] : paths) {
        // An empty path is an output not asked for and needs no {name}.
        if (!path->empty() && path->find("{name}") == std::string::npos) {
            error = std::string(name) + " '" + *path + "' names one output for " + std::to_string(count) +
                    " compositions: put {name} in it, such as sheets/{name}.png";
            return false;
        }
    }
    return true;
}

Options ForComposition(const Options& options, const std::string& composition, const std::string& name) {
    // Works on a copy, so the shared options keep their {name} for the next composition.
    Options one = options;
    one.strComposition = composition;
    for (std::string* path : {&one.strOutput, &one.strSheet, &one.strSaveCheck, &one.strCheck}) {
        // The search goes on behind the inserted name, so the loop ends even if that name itself
        // contains {name}. With intro, sheets/{name}.png becomes sheets/intro.png; 6 is the length
        // of {name}.
        for (size_t at = path->find("{name}"); at != std::string::npos; at = path->find("{name}", at + name.size())) {
            path->replace(at, 6, name);
        }
    }
    return one;
}

bool Given(const Options& o, const std::string& name) {
    // An exact match of the spelling: asking for --output does not find -o.
    return std::find(o.vecGiven.begin(), o.vecGiven.end(), name) != o.vecGiven.end();
}

// The text holds %04d as it stands, so it must be printed with fputs and not passed as a printf
// format. The defaults in brackets are typed by hand and must be changed along with those in
// Options.
const char* UsageText() {
    return "usage: mova-preview COMPOSITION... [options]\n"
           "\n"
           "Plays a composition through the library exactly as a game does, with the\n"
           "OpenGL ES reference host, and writes what it shows. A folder stands for every\n"
           "composition (.xml) beneath it; several compositions need {name} (the file name\n"
           "without .xml) in each output path, and each ends in one summary line.\n"
           "\n"
           "  -o, --output PATH     frames/%04d.png: one PNG per frame (the folder is made);\n"
           "                        still.png: the frame at --from only; out.mp4: H.264\n"
           "                        (MPEG-4 part 2 without an H.264 encoder); out.gif:\n"
           "                        an animated GIF. Any other name is refused\n"
           "  --sheet PATH.png      a contact sheet of evenly spaced frames\n"
           "  --sheet-frames N      frames on the sheet (12)\n"
           "  --fps N               frames per second (30); frame k shows time from + k / fps\n"
           "  --from SECONDS        first frame's time (0)\n"
           "  --to SECONDS          end of the render (the composition's length)\n"
           "  --scale FACTOR        output size as a factor of the composition's (1)\n"
           "  --size WxH            output size in pixels, instead of --scale\n"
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
           "  --help, --version\n"
           "\n"
           "Exit status: 0 done, 1 the composition or an output failed (with --check: a\n"
           "frame differs), 2 bad command line or unreadable check folder, 130 interrupted.\n";
}

}  // namespace mova::preview
