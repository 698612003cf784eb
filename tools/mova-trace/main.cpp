// mova-trace: shows exactly what the library asks of its host. It loads the
// recording host's engine modules and the library as a game process has
// them, plays a composition on a clock it drives, and prints every host call.
#include <cstdio>
#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "command_line.h"
#include "modules.h"
#include "options.h"
#include "trace_run.h"

int main(int argc, char** argv) {
    using namespace mova::trace;
#if defined(_WIN32)
    // The same bytes as on Linux: lines end in \n, not \r\n.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    TraceOptions options;
    std::string error;
    mova::tools::UseLocalCodePage();
    if (!ParseOptions(argc, argv, options, error)) {
        std::fputs(mova::tools::UsageError("mova-trace", error).c_str(), stderr);
        return mova::tools::kExitUsage;
    }
    if (options.bHelp || options.bVersion) {
        std::fputs(options.bHelp ? UsageText() : mova::tools::VersionText("mova-trace").c_str(), stdout);
        return 0;
    }
    if (!options.strFolder.empty()) {
        std::error_code ec;
        std::filesystem::current_path(options.strFolder, ec);
        if (ec) {
            std::fprintf(stderr, "mova-trace: cannot enter %s: %s\n", options.strFolder.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }
    std::error_code ec;
    if (std::filesystem::is_directory(options.strDocument, ec)) {
        std::fputs(mova::tools::UsageError("mova-trace", "'" + options.strDocument +
                                                             "' is a folder: mova-trace plays one document")
                       .c_str(),
                   stderr);
        return mova::tools::kExitUsage;
    }
    MovaExports mova;
    if (!LoadHostAndLibrary(mova, error)) {
        std::fprintf(stderr, "mova-trace: %s\n", error.c_str());
        return 1;
    }
    return RunTrace(options, mova);
}
