// mova-inspect COMPOSITION... [--at SECONDS] [--json] [--strict]
//
// Everything a composition holds, and everything the player will ignore.
#include <cstdio>
#include <exception>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "command_line.h"
#include "program_folder.h"
#include "run_inspect.h"

int main(int argc, char** argv) {
    // Layer names reach the local code page as a game's would; numbers stay
    // in the C locale's form, for the reports and for JSON.
    mova::tools::UseLocalCodePage();
#if defined(_WIN32)
    // The same bytes as on Linux: lines end in \n, not \r\n.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef MOVA_VIDEO_MODULE_FOLDERS
    // The FFmpeg video module installed (or built) beside the program reads
    // frame sizes unless another is named; without one, the search path's.
    bool named = false;
    for (const std::string& arg : args) named = named || arg.rfind("--video-module", 0) == 0;
    const std::string beside = mova::tools::FindBesideProgram(MOVA_VIDEO_MODULE_FOLDERS, "libVyrVideo.so");
    if (!named && !beside.empty()) args.push_back("--video-module=" + beside);
#endif
    std::string out;
    std::string err;
    int code = mova::inspect::kExitUsage;
    try {
        code = mova::inspect::RunInspect(args, out, err);
    } catch (const std::exception& e) {
        err += std::string("mova-inspect: ") + e.what() + "\n";
        code = mova::inspect::kExitUsage;
    }
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return code;
}
