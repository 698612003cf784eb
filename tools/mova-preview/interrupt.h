// Ctrl-C ends a render between two frames, so that the temporary log folder
// and the host are cleaned up on the way out.
#pragma once

namespace mova::preview {

void CatchInterrupt();
bool Interrupted();

}  // namespace mova::preview
