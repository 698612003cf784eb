// The per-frame stages the loop and the render call run on a loaded
// composition. Each is owned by its subsystem; this is where the session
// reaches them.
#pragma once

#include "session/session.h"

namespace mova {

// Creates missing host objects and keeps video layers in step; false while
// any layer still lacks its objects.
bool PrepareResourcesStage(Session& s);

// Puts every video layer back to its start (restart).
void ResetVideoStage(Session& s);

// Runs the video commands that are due.
void PumpVideoStage(Session& s);

// Brings the tree to the composition time `t`.
void UpdateStage(Session& s, float t);

// Draws the loaded composition through the host camera and viewport.
void RenderStage(Session& s);

}  // namespace mova
