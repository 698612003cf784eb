#include "video/video_path.h"

#include "platform/platform.h"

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

}  // namespace

std::string ResolveVideoPath(const char* path, const VideoFolders& folders) {
    std::string_view name = path ? path : "";
    for (std::string_view folder : {folders.strVideoFolder2, folders.strVideoFolder1}) {
        std::string candidate = JoinVideoPath(folder, name);
        if (candidate.size() > kMaxVideoPathLength) continue;
        if (platform::FileOpensForReading(candidate.c_str())) return candidate;
    }
    return std::string(name);
}

}  // namespace mova
