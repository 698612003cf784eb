// mova-inspect COMPOSITION [--at SECONDS] [--json] [--strict]
//
// Everything a composition holds, and everything the player will ignore.
#include <clocale>
#include <cstdio>
#include <exception>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "run_inspect.h"

int main(int argc, char** argv) {
    // Layer names reach the local code page as a game's would; numbers stay
    // in the C locale's form, for the reports and for JSON.
    std::setlocale(LC_CTYPE, "");
#if defined(_WIN32)
    // The same bytes as on Linux: lines end in \n, not \r\n.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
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
