// A host whose calls do nothing, for the tools, benchmarks and tests that run
// the library outside an engine: camera and viewport calls are ignored (the
// viewport query answers 1280 x 720), host objects are made when asked and
// freed by their own Release, and the packed files are the reference hosts'
// plain files (hosts/common), named with backslashes or slashes.
#pragma once

#include <string>

#include "host/host_api.h"

namespace mova::null_host {

// Whether an image's bitmap or texture is refused when its file does not
// exist, as a game's would be (so that the library's resource pass tells
// which layers hold playback), or made whatever the path names.
enum class Images { kMadeForAnyPath, kRefusedWhenMissing };

HostApi NullHostApi(Images images = Images::kMadeForAnyPath);

// The library's path with its backslashes turned into this system's
// separators.
std::string NativePath(const std::string& path);

// A regular file at the library's `path`.
bool FileExists(const std::string& path);

}  // namespace mova::null_host
