/*
 * Turns the command line into TraceOptions and answers which frames to print and where the run may
 * end. Frame lists and second bounds both end up as FrameRange entries in vecFrames, so
 * IsFrameShown and LastFrame need to know only frames. An empty vecFrames stands for every frame,
 * and a negative nLast for a range without an end. ParseOptions checks single values while
 * reading, and combinations only after the last argument.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "command_line.h"

namespace mova::trace {
namespace {

// The error message for --fps spells this limit out as 1000, so the two have to change together.
constexpr double kMaxFps = 1000.0;   // one frame per millisecond of the clock

// The upper limit of 1000000000 fits a 32-bit int, so the cast loses nothing.
bool ParseFrame(std::string_view text, int& out) {
    long long value = 0;
    if (!tools::ParseWhole(text, 0, 1000000000, value)) return false;
    out = static_cast<int>(value);
    return true;
}

// "N", "A:B" or "A:", separated by commas.
bool ParseFrameList(std::string_view text, std::vector<FrameRange>& out) {
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Rejects a trailing comma: for "12," the rest is now empty, and the loop would otherwise
        // end and accept the list.
        if (comma != std::string_view::npos && text.empty()) return false;
        FrameRange range;
        size_t colon = item.find(':');
        if (colon == std::string_view::npos) {
            if (!ParseFrame(item, range.nFirst)) return false;
            // A single number is a range of one frame: "50" becomes 50 to 50.
            range.nLast = range.nFirst;
        } else {
            if (!ParseFrame(item.substr(0, colon), range.nFirst)) return false;
            std::string_view last = item.substr(colon + 1);
            // Nothing after the colon leaves nLast at its initial value. A reversed range such as
            // "14:12" is refused, while "12:12" is accepted.
            if (!last.empty() && (!ParseFrame(last, range.nLast) || range.nLast < range.nFirst)) return false;
        }
        out.push_back(range);
    }
    // Empty text never enters the loop, so it is refused here as long as the caller passed an
    // empty list.
    return !out.empty();
}

// The frames whose times lie in [from, to] seconds; a negative bound is open.
FrameRange FramesOfSeconds(double from, double to, double fps) {
    // A hair of slack, so that 0.48 s at 25 fps is frame 12 and not 11 or 13.
    constexpr double kSlack = 1e-6;
    FrameRange range;
    // The start rounds up and the end rounds down, so only frames inside the bounds count. At 25
    // fps, 0.5 s is position 12.5: as a start it gives frame 13, as an end frame 12.
    range.nFirst = from < 0 ? 0 : static_cast<int>(std::ceil(from * fps - kSlack));
    range.nLast = to < 0 ? -1 : static_cast<int>(std::floor(to * fps + kSlack));
    return range;
}

}  // namespace

const char* UsageText() {
    return "usage: mova-trace [options] DOCUMENT\n"
           "\n"
           "Plays the composition DOCUMENT on the recording host the way a game drives the\n"
           "library (MovaMainInit, MovaPlayFile, then MovaMainLoop and MovaMainRender each\n"
           "frame) and prints, frame by frame, every host call the library made.\n"
           "\n"
           "The host clock starts at frame 0 and advances by 1000 / FPS milliseconds per\n"
           "frame (to the nearest millisecond), so when the first frame starts playback,\n"
           "frame k shows time k / FPS.\n"
           "Slashes in DOCUMENT are given to the library as backslashes, as a game would.\n"
           "\n"
           "options:\n"
           "  --fps N          frames per second of the host clock (default 25)\n"
           "  --frames LIST    frames to print: N, A:B (both included) or A: (until the end),\n"
           "                   separated by commas, e.g. 0,12:14,50; the frames in between\n"
           "                   are played but not printed (default: every frame until\n"
           "                   playback ends)\n"
           "  --from S         print from S seconds (instead of --frames)\n"
           "  --to S           print up to S seconds (instead of --frames)\n"
           "  --folder DIR     working directory the document's paths resolve from\n"
           "                   (default: the current directory)\n"
           "  --no-files       leave the packed-file calls out of the trace\n"
           "  --help           print this text\n"
           "  --version        print the version\n"
           "\n"
           "Exits 1 when the document does not load, with the lines the library logged,\n"
           "and 2 when the command line cannot be used.\n";
}

bool ParseOptions(int argc, char** argv, TraceOptions& options, std::string& error) {
    // Negative means not given; this is unambiguous because negative values are refused below.
    double from = -1, to = -1;
    bool byFrames = false, bySeconds = false;
    tools::ArgReader args(std::vector<std::string>(argv + 1, argv + argc));
    std::string text;
    while (args.Next()) {
        if (args.Flag("--help") || args.Flag("-h")) {
            options.bHelp = true;
        } else if (args.Flag("--version")) {
            options.bVersion = true;
        } else if (args.Flag("--no-files")) {
            options.bFileCalls = false;
        } else if (args.Option("--fps", text)) {
            if (!args.Failed() &&
                (!tools::ParseNumber(text, options.fFps) || options.fFps <= 0 || options.fFps > kMaxFps)) {
                args.Fail("--fps takes a number above 0 and at most 1000, not '" + text + "'");
            }
        } else if (args.Option("--frames", text)) {
            // A repeated --frames replaces the earlier list instead of adding to it.
            options.vecFrames.clear();
            if (!args.Failed() && !ParseFrameList(text, options.vecFrames)) {
                args.Fail("--frames takes N, A:B or A: separated by commas, not '" + text + "'");
            }
            byFrames = true;
        } else if (args.Option("--from", text) || args.Option("--to", text)) {
            const bool isFrom = args.Current().rfind("--from", 0) == 0;
            double& bound = isFrom ? from : to;
            // The value is parsed only if the reader has not failed already, so a later message
            // does not stand in for the first problem.
            if (!args.Failed() && (!tools::ParseNumber(text, bound) || bound < 0)) {
                args.Fail(std::string(isFrom ? "--from" : "--to") + " takes a time in seconds, not '" + text + "'");
            }
            bySeconds = true;
        } else if (args.Option("--folder", text)) {
            options.strFolder = text;
        } else if (args.Positional() && options.strDocument.empty()) {
            options.strDocument = args.Current();
        } else if (args.Positional()) {
            // Reached only by a second document, since the branch above takes the first.
            args.Fail("one document at a time ('" + options.strDocument + "' and '" + args.Current() + "')");
        } else {
            args.Unknown();
        }
    }
    if (args.Failed()) {
        error = args.Error();
        return false;
    }
    // Help and version need no document, so they return before the checks below; a malformed
    // argument has already been reported by then.
    if (options.bHelp || options.bVersion) return true;
    if (options.strDocument.empty()) {
        error = "no document given";
        return false;
    }
    if (byFrames && bySeconds) {
        error = "--frames and --from/--to cannot be combined";
        return false;
    }
    // Converted only now because --fps may follow --from or --to on the command line, and the
    // frame numbers depend on it.
    if (bySeconds) {
        FrameRange range = FramesOfSeconds(from, to, options.fFps);
        // Bounds can be in order and still enclose no frame: 0.5 to 0.51 s at 25 fps gives first
        // 13 and last 12. An open end skips the test.
        if (range.nLast >= 0 && range.nLast < range.nFirst) {
            error = "no frame lies between --from and --to";
            return false;
        }
        options.vecFrames = {range};
    }
    return true;
}

// Both ends are included. Ranges may overlap or come in any order, as one match is enough.
bool IsFrameShown(const TraceOptions& options, int frame) {
    if (options.vecFrames.empty()) return true;
    for (const FrameRange& range : options.vecFrames) {
        if (frame >= range.nFirst && (range.nLast < 0 || frame <= range.nLast)) return true;
    }
    return false;
}

// Gives -1 when there is no last frame to stop at, either because no list was given or because
// some range is open. Otherwise it is the highest end, whatever the order: "50,12:14" gives 50,
// while "12:,50" gives -1.
int LastFrame(const TraceOptions& options) {
    if (options.vecFrames.empty()) return -1;
    int last = 0;
    for (const FrameRange& range : options.vecFrames) {
        if (range.nLast < 0) return -1;
        if (range.nLast > last) last = range.nLast;
    }
    return last;
}

}  // namespace mova::trace
