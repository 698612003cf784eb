/*
 * Loads the video module, looks up its two entry points and creates the decoding instance, all on
 * the first GetVideoPlayer call; later calls return the same player.
 */
#include "video/video_binding.h"

#include <cstring>

#include "log/log.h"
#include "video/video_player.h"

namespace mova {
namespace {

template <typename Fn>
Fn ResolveSymbol(const VideoModuleLookup& lookup, platform::ModuleHandle module, const char* name) {
    void* symbol = lookup.FindSymbol(module, name);
    Fn fn = nullptr;
    static_assert(sizeof(fn) == sizeof(symbol));
    // Copies the pointer's bits because standard C++ does not guarantee a cast from an object
    // pointer to a function pointer.
    std::memcpy(&fn, &symbol, sizeof(fn));
    return fn;
}

}  // namespace

bool BindVideoModule(VideoModuleApi& module, const VideoModuleLookup& lookup) {
    module.hModule = lookup.LoadModule("VyrVideo.dll");
    if (!module.hModule) {
        Log("Video init failed: isn't exist VyrVideo.dll!");
        return false;
    }
    module.Instance = ResolveSymbol<VyrVideoInstanceFn>(lookup, module.hModule, "VyrVideoInstance");
    module.InstanceDestroy =
        ResolveSymbol<VyrVideoInstanceDestroyFn>(lookup, module.hModule, "VyrVideoInstanceDestroy");
    // Runs even when InstanceDestroy was not found, so pInstance can be set although the binding
    // returns false.
    if (module.Instance) module.pInstance = module.Instance();
    if (!module.Instance || !module.InstanceDestroy || !module.pInstance) {
        Log("Video init failed: isn't exist funtions!");
        return false;
    }
    return true;
}

VideoPlayer& GetVideoPlayer() {
    // Process-wide and never destroyed: it outlives every composition, and the
    // module is loaded here once whatever the outcome.
    static VideoPlayer* const player = [] {
        auto* created = new VideoPlayer;
        // The result can be dropped because IsUsable checks both entry points and the instance
        // again.
        BindVideoModule(created->module);
        return created;
    }();
    return *player;
}

}  // namespace mova
