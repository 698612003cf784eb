#include "video/video_path.h"

#include <cstdio>

namespace mova {
namespace {

// The folder and the name with one backslash between them, or the name alone
// when there is no folder.
std::string JoinVideoPath(std::string_view folder, std::string_view name) {
    std::string joined;
    if (!folder.empty()) {
        joined.reserve(folder.size() + 1 + name.size());
        joined.append(folder).push_back('\\');
    }
    joined.append(name);
    return joined;
}

bool OpensForReading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

std::string ResolveVideoPath(const char* path, const VideoFolders& folders) {
    std::string_view name = path ? path : "";
    for (std::string_view folder : {folders.strVideoFolder2, folders.strVideoFolder1}) {
        std::string candidate = JoinVideoPath(folder, name);
        if (candidate.size() > kMaxVideoPathLength) continue;
        if (OpensForReading(candidate)) return candidate;
    }
    return std::string(name);
}

}  // namespace mova
