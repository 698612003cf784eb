#include "options.h"

#include <cmath>
#include <cstdlib>

namespace mova::inspect {

const char* const kUsage =
    "usage: mova-inspect COMPOSITION [--at SECONDS] [--json] [--strict]\n"
    "                    [--video-folder DIR [--video-folder DIR]] [--video-module PATH]\n"
    "\n"
    "Prints the composition's layers and animated tracks, and every finding: what the\n"
    "player will skip, ignore or never show, with the line of the document.\n"
    "  --at SECONDS      every layer at that time: values, drawing matrix, drawn or why not\n"
    "  --json            the same as JSON\n"
    "  --strict          exit 1 when a finding of warning level or above exists\n"
    "  --video-folder    the video folders the game names at initialisation (first, second)\n"
    "  --video-module    the video module that reads frame sizes (default: VyrVideo.dll,\n"
    "                    on Linux libVyrVideo.so on the library search path)\n";

namespace {

bool ParseSeconds(const std::string& text, float& seconds) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) return false;
    seconds = static_cast<float>(value);
    return std::isfinite(seconds);
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, InspectOptions& options, std::string& error) {
    int folders = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            options.bJson = true;
        } else if (arg == "--strict") {
            options.bStrict = true;
        } else if (arg == "--at" && hasValue) {
            options.bAt = true;
            if (!ParseSeconds(args[++i], options.fAt)) {
                error = "--at takes a time in seconds, not \"" + args[i] + "\"";
                return false;
            }
        } else if (arg == "--video-folder" && hasValue && folders < 2) {
            (folders++ == 0 ? options.strVideoFolder1 : options.strVideoFolder2) = args[++i];
        } else if (arg == "--video-module" && hasValue) {
            options.strVideoModule = args[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.strDocument.empty()) {
            options.strDocument = arg;
        } else {
            error = "unexpected argument \"" + arg + "\"";
            return false;
        }
    }
    if (options.strDocument.empty()) {
        error = "no composition given";
        return false;
    }
    return true;
}

}  // namespace mova::inspect
