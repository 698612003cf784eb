// Loading the video module and creating its one decoding instance.
#pragma once

#include "host/video_api.h"
#include "platform/platform.h"

namespace mova {

// How the module and its entry points are found. The library uses the
// platform's; tests put their own in its place.
struct VideoModuleLookup {
    platform::ModuleHandle (*LoadModule)(const char* dllName) = platform::LoadModule;
    void* (*FindSymbol)(platform::ModuleHandle module, const char* name) = platform::FindSymbol;
};

// Loads "VyrVideo.dll", resolves both entry points and creates the instance,
// logging the cause of a failure. Whatever was found stays in `module`; the
// module is never unloaded. True when the instance exists and both entry
// points were found.
bool BindVideoModule(VideoModuleApi& module, const VideoModuleLookup& lookup = VideoModuleLookup());

}  // namespace mova
