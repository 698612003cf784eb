// Where a video file is looked for: the two folders the host named at
// initialisation, then the name as it is.
#pragma once

#include <string>
#include <string_view>

namespace mova {

// The session's video folders, passed down to the video code.
struct VideoFolders {
    std::string_view strVideoFolder1;   // searched second
    std::string_view strVideoFolder2;   // searched first
};

// The longest joined path a candidate may have; a longer one is skipped,
// never cut.
inline constexpr size_t kMaxVideoPathLength = 259;

// Folder 2 joined with `path`, then folder 1 (an empty folder gives the path
// alone), whichever opens for reading first; otherwise `path` unchanged.
std::string ResolveVideoPath(const char* path, const VideoFolders& folders);

}  // namespace mova
