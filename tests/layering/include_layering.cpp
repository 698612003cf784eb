// Reads the quoted includes of every source file below a source folder and
// fails, naming file and line, on an include that runs upward in the
// dependency order or that closes a cycle between files. A file's header and
// its .cpp count as one file, so two .cpp files that include each other's
// headers are a cycle too.
//
// The order, from the bottom up, is the one the design notes give: a folder
// may include its own files and those of the folders below it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kOrder[] = {"platform", "log", "host", "model", "animation", "video", "render", "session"};

int RankOf(const std::string& folder) {
    for (size_t i = 0; i < std::size(kOrder); ++i) {
        if (folder == kOrder[i]) return static_cast<int>(i);
    }
    return -1;
}

std::string OrderText() {
    std::string text;
    for (const char* folder : kOrder) text += (text.empty() ? "" : ", ") + std::string(folder);
    return text;
}

struct Include {
    std::string from;     // "model/reader.cpp"
    int line;
    std::string target;   // "log/log.h"
};

// "model/reader.cpp" -> "model/reader": a header and its implementation.
std::string UnitOf(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

std::string FolderOf(const std::string& file) {
    size_t slash = file.find('/');
    return slash == std::string::npos ? "" : file.substr(0, slash);
}

std::vector<Include> ReadIncludes(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string from = fs::relative(path, root).generic_string();
        std::ifstream in(path);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            std::string target = m[1].str();
            // A name without a folder is the including file's neighbour.
            if (target.find('/') == std::string::npos) target = FolderOf(from) + "/" + target;
            includes.push_back({from, line, target});
        }
    }
    return includes;
}

int CheckDirection(const std::vector<Include>& includes) {
    int faults = 0;
    for (const Include& inc : includes) {
        const std::string from = FolderOf(inc.from), to = FolderOf(inc.target);
        const int fromRank = RankOf(from), toRank = RankOf(to);
        const char* why = nullptr;
        if (fromRank < 0) why = "the including folder has no place in the dependency order";
        else if (toRank < 0) why = "the included folder has no place in the dependency order";
        else if (toRank > fromRank) why = "runs upward";
        if (!why) continue;
        std::printf("%s:%d: includes \"%s\": %s (%s may not include %s; from the bottom up: %s)\n",
                    inc.from.c_str(), inc.line, inc.target.c_str(), why, from.c_str(), to.c_str(),
                    OrderText().c_str());
        ++faults;
    }
    return faults;
}

// Depth-first over the files; an edge back to a file on the current path
// closes a cycle, which is printed as the includes that make it up.
struct CycleSearch {
    std::map<std::string, std::vector<const Include*>> edges;
    std::map<std::string, int> state;   // 0 new, 1 on the path, 2 done
    std::vector<const Include*> path;
    std::set<std::set<std::string>> reported;
    int faults = 0;

    void Visit(const std::string& unit) {
        state[unit] = 1;
        for (const Include* inc : edges[unit]) {
            const std::string next = UnitOf(inc->target);
            path.push_back(inc);
            if (state[next] == 1) Report(next);
            else if (state[next] == 0) Visit(next);
            path.pop_back();
        }
        state[unit] = 2;
    }

    void Report(const std::string& start) {
        auto first = std::find_if(path.begin(), path.end(),
                                  [&](const Include* inc) { return UnitOf(inc->from) == start; });
        std::set<std::string> members;
        for (auto it = first; it != path.end(); ++it) members.insert(UnitOf((*it)->from));
        if (!reported.insert(members).second) return;
        std::printf("cycle between files:\n");
        for (auto it = first; it != path.end(); ++it) {
            std::printf("  %s:%d: includes \"%s\"\n", (*it)->from.c_str(), (*it)->line, (*it)->target.c_str());
        }
        ++faults;
    }
};

int CheckCycles(const std::vector<Include>& includes) {
    CycleSearch search;
    for (const Include& inc : includes) {
        // A file's own header is not an edge.
        if (UnitOf(inc.from) != UnitOf(inc.target)) search.edges[UnitOf(inc.from)].push_back(&inc);
    }
    for (const auto& [unit, edges] : search.edges) {
        if (search.state[unit] == 0) search.Visit(unit);
    }
    return search.faults;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: include_layering SOURCE_FOLDER\n");
        return 2;
    }
    const std::vector<Include> includes = ReadIncludes(argv[1]);
    const int faults = CheckDirection(includes) + CheckCycles(includes);
    if (faults > 0) {
        std::printf("%d layering fault%s\n", faults, faults == 1 ? "" : "s");
        return 1;
    }
    std::printf("%zu includes, none upward, no cycle\n", includes.size());
    return 0;
}
