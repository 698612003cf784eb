// The previewer as the game: the engine modules loaded first, then the
// library driven through its exports.
#pragma once

#include <string>
#include <vector>

#include "debug_capture.h"

namespace mova::preview {

// MovaMainInit with the two video folders, then MovaPlayFile with the
// composition.
bool StartLibrary(const std::string& composition, const std::string& videoFolder1,
                  const std::string& videoFolder2, std::string& error);

enum class LoadResult { Playing, Refused, MissingFiles };

// Runs MovaMainLoop until the composition plays, a few times at most when
// layer files are missing. `why` holds the library's log lines or the files
// the host could not read.
LoadResult LoopUntilPlaying(DebugCapture& log, std::vector<std::string>& why);

// One frame: the loop, a clear of the output, the library's drawing.
void LoopAndRender();

void StopLibrary();

}  // namespace mova::preview
