#include "modules.h"

#include <dlfcn.h>

#include <cstring>

namespace mova::trace {
namespace {

// The build tree's modules. Loaded by path with global symbols; the library
// then finds them by their sonames, as it finds the engine's in a game.
constexpr const char* kHostModules[] = {MOVA_TRACE_PICTOR, MOVA_TRACE_FIGURO, MOVA_TRACE_TESSERA,
                                        MOVA_TRACE_VIDEO};

void* Load(const char* path, std::string& error) {
    void* module = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
    if (!module) {
        const char* reason = dlerror();
        error = std::string("cannot load ") + path + ": " + (reason ? reason : "unknown error");
    }
    return module;
}

template <typename Fn>
bool Bind(void* library, const char* name, Fn& out, std::string& error) {
    void* symbol = dlsym(library, name);
    static_assert(sizeof(out) == sizeof(symbol));
    std::memcpy(&out, &symbol, sizeof(out));
    if (!symbol) error = std::string("the library does not export ") + name;
    return symbol != nullptr;
}

}  // namespace

bool LoadHostAndLibrary(MovaExports& e, std::string& error) {
    for (const char* path : kHostModules) {
        if (!Load(path, error)) return false;
    }
    void* library = Load(MOVA_TRACE_LIBRARY, error);
    return library && Bind(library, "MovaMainInit", e.MainInit, error) &&
           Bind(library, "MovaPlayFile", e.PlayFile, error) &&
           Bind(library, "MovaMainLoop", e.MainLoop, error) &&
           Bind(library, "MovaMainRender", e.MainRender, error) &&
           Bind(library, "MovaReload", e.Reload, error) &&
           Bind(library, "MovaDestory", e.Destory, error) &&
           Bind(library, "MovaIsPlayFinished", e.IsPlayFinished, error);
}

}  // namespace mova::trace
