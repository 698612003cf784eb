#include "modules.h"

#include <dlfcn.h>

namespace mova::trace {
namespace {

// The build tree's modules. Loaded by path with global symbols; the library
// then finds them by their sonames, as it finds the engine's in a game.
constexpr const char* kHostModules[] = {MOVA_PICTOR_PATH, MOVA_FIGURO_PATH, MOVA_TESSERA_PATH,
                                        MOVA_VIDEO_PATH};

void* Load(const char* path, std::string& error) {
    void* module = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
    if (!module) {
        const char* reason = dlerror();
        error = std::string("cannot load ") + path + ": " + (reason ? reason : "unknown error");
    }
    return module;
}

void* Symbol(void* module, const char* name) { return dlsym(module, name); }

}  // namespace

bool LoadHostAndLibrary(MovaExports& e, std::string& error) {
    for (const char* path : kHostModules) {
        if (!Load(path, error)) return false;
    }
    void* library = Load(MOVA_LIBRARY_PATH, error);
    if (!library) return false;
    if (const char* missing = tools::ResolveMovaExports(library, Symbol, e)) {
        error = std::string("the library does not export ") + missing;
        return false;
    }
    return true;
}

}  // namespace mova::trace
