/*
 * Finds files relative to the running executable, not to the working directory. FindBesideProgram
 * asks ProgramFolder anew on each call and tries the listed folders in order.
 */
#include "program_folder.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace mova::tools {
namespace fs = std::filesystem;

std::string ProgramFolder() {
    std::error_code ec;
#ifdef _WIN32
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length equal to the buffer size means that the path was cut off.
    if (length == 0 || length == MAX_PATH) return std::string();
    fs::path self(std::string(path, length));
#else
    // Linux names the running program here; a tool started through a link
    // finds the modules beside the program, not beside the link.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
#endif
    return self.parent_path().string();
}

std::string FindBesideProgram(const std::string& folders, const std::string& file) {
    const fs::path here = ProgramFolder();
    if (here.empty()) return std::string();
    // "../lib|." is 8 long: start goes 0, 7, 9 and the loop ends. With <=, an empty list still
    // makes one pass, which looks in the program's own folder.
    for (size_t start = 0; start <= folders.size();) {
        size_t bar = folders.find('|', start);
        if (bar == std::string::npos) bar = folders.size();
        const std::string folder = folders.substr(start, bar - start);
        start = bar + 1;
        std::error_code ec;
        // Resolves ".." in the text alone: /opt/bin with ../lib becomes /opt/lib.
        fs::path candidate = (here / folder / file).lexically_normal();
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::string();
}

}  // namespace mova::tools
