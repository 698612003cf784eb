/*
 * Turns the argument list into an InspectCommand in a single pass, each argument being tried as a
 * flag, an option with a value, then a plain name. Failures are recorded in the argument reader
 * and turned into the caller's error text after the loop, so a command is usable only when the
 * result is true. Whether the named compositions exist is not looked at here.
 */
#include "options.h"

#include <cmath>

#include "command_line.h"

namespace mova::inspect {

const char* const kUsage =
    "usage: mova-inspect COMPOSITION... [--at SECONDS] [--json] [--strict]\n"
    "                    [--video-folder DIR [--video-folder DIR]] [--video-module PATH]\n"
    "\n"
    "Prints the composition's layers and animated tracks, and every finding: what the\n"
    "player will skip, ignore or never show, with the line of the document. A folder\n"
    "stands for every composition (.xml) beneath it; with several, each report ends\n"
    "in its summary line and the exit status is the worst of them.\n"
    "  --at SECONDS      every layer at that time: values, drawing matrix, drawn or why not\n"
    "  --json            the same as JSON (an array of reports for several compositions)\n"
    "  --strict          exit 1 when a finding of warning level or above exists\n"
    "  --video-folder    the video folders the game names at initialisation (first, second)\n"
    "  --video-module    the video module that reads frame sizes (default: VyrVideo.dll,\n"
    "                    on Linux libVyrVideo.so on the library search path)\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 done, 1 with --strict: a warning or an error was found,\n"
    "2 bad command line or a composition that cannot be read.\n";

bool ParseOptions(const std::vector<std::string>& list, InspectCommand& command, std::string& error) {
    InspectOptions& options = command.options;
    int folders = 0;
    tools::ArgReader args(list);
    std::string value;
    while (args.Next()) {
        if (args.Flag("--help") || args.Flag("-h")) {
            command.bHelp = true;
        } else if (args.Flag("--version")) {
            command.bVersion = true;
        } else if (args.Flag("--json")) {
            options.bJson = true;
        } else if (args.Flag("--strict")) {
            options.bStrict = true;
        } else if (args.Option("--at", value)) {
            double seconds = 0;
            options.bAt = true;
            // The option can match and still leave the reader failed, so stop before its value is
            // parsed.
            if (args.Failed()) break;
            // Finiteness is tested after narrowing, because the time is kept as a float: 1e39 is
            // finite as a double but becomes infinite as a float, and is refused.
            if (!tools::ParseNumber(value, seconds) || !std::isfinite(static_cast<float>(seconds))) {
                args.Fail("--at takes a time in seconds, not '" + value + "'");
            }
            options.fAt = static_cast<float>(seconds);
        } else if (args.Option("--video-folder", value)) {
            if (folders == 2) args.Fail("--video-folder is taken twice at most");
            (folders++ == 0 ? options.strVideoFolder1 : options.strVideoFolder2) = value;
        } else if (args.Option("--video-module", value)) {
            options.strVideoModule = value;
        } else if (args.Positional()) {
            command.vecGiven.push_back(args.Current());
        } else {
            args.Unknown();
        }
    }
    if (args.Failed()) {
        error = args.Error();
        return false;
    }
    // Help and version need no composition, so they pass before the empty list is refused. A bad
    // argument beside --help still fails, as that was tested first.
    if (command.bHelp || command.bVersion) return true;
    if (command.vecGiven.empty()) {
        error = "no composition given";
        return false;
    }
    return true;
}

}  // namespace mova::inspect
