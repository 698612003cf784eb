/*
 * Turns the paths given to a tool into a flat list of files, keeping the order of the arguments
 * and replacing each folder with the sorted .xml files below it.
 */
#include "composition_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "command_line.h"

namespace mova::tools {
namespace fs = std::filesystem;

bool ExpandCompositions(const std::vector<std::string>& given, std::vector<std::string>& out,
                        std::string& error) {
    out.clear();
    for (const std::string& path : given) {
        std::error_code ec;
        // A path that does not exist also lands here and is passed on unchanged.
        if (!fs::is_directory(path, ec)) {
            out.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && Extension(it->path().string()) == "xml") {
                found.push_back(it->path().generic_string());
            }
        }
        if (found.empty()) {
            error = "'" + path + "' is a folder with no composition (.xml) in it";
            return false;
        }
        // Directory iteration has no defined order; sorting each folder separately makes runs
        // repeatable without mixing files of different arguments.
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    }
    return true;
}

}  // namespace mova::tools
