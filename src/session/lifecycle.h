// Bringing a composition into the Session and taking it out again.
#pragma once

#include "session/session.h"

namespace mova {

// Unloads, reads the play path and links. True when a composition is loaded.
bool OpenComposition(Session& s);

// Frees everything that lives as long as a loaded composition. Harmless when
// nothing is loaded.
void UnloadComposition(Session& s);

}  // namespace mova
