// What the exports do, on a given Session. The exports run these on the
// process-wide Session; tests run them on Sessions of their own.
#pragma once

#include <string>

#include "session/binding.h"
#include "session/session.h"
#include "session/version.h"

namespace mova {

inline constexpr const char* kVersionText = "MovaRenderDll " MOVA_VERSION;

bool MovaMainInit(Session& s, const char* first, const char* second,
                  const ModuleLookup& lookup = ModuleLookup());
void MovaPlayFile(Session& s, const char* name);
bool MovaMainLoop(Session& s);
void MovaMainRender(Session& s);
void MovaRestart(Session& s);
void MovaReload(Session& s);
void MovaUnLoad(Session& s);
bool MovaIsPlayFinished(const Session& s);
void MovaSetPause(Session& s, bool pause, float time);
void MovaSetCallBack(Session& s, void* callback);

// The folder that layer files of `name` are found in: its directory, its base
// name and one backslash ("data\ui\intro.xml" -> "data\ui\intro\").
std::string ResourceFolderOf(const std::string& name);

// Steps 8 and 9 of the loop: the frame time from the clock (rebasing the start
// tick while paused), clamped to `duration`.
float FrameTime(Session& s, uint32_t now, float duration);

}  // namespace mova
