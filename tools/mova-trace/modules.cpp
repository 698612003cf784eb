#include "modules.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "exported_clock.h"
#include "program_folder.h"

namespace mova::trace {
namespace {

// The recording host's modules, found beside the program. Loaded with
// global symbols; the library then finds them by name among the process's
// modules, as it finds the engine's in a game.
constexpr const char* kHostModules[] = {MOVA_PICTOR_NAME, MOVA_FIGURO_NAME, MOVA_TESSERA_NAME,
                                        MOVA_VIDEO_NAME};

#if defined(_WIN32)
void* LoadPath(const std::string& path, std::string& error) {
    void* module = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (!module) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return module;
}

void* Symbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
#else
void* LoadPath(const std::string& path, std::string& error) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!module) {
        const char* reason = dlerror();
        error = "cannot load " + path + ": " + (reason ? reason : "unknown error");
    }
    return module;
}

void* Symbol(void* module, const char* name) { return dlsym(module, name); }
#endif

// `name` in the first of `folders` (relative to the program) that holds it.
void* Load(const char* folders, const char* name, std::string& error) {
    const std::string path = tools::FindBesideProgram(folders, name);
    if (path.empty()) {
        error = std::string("cannot find ") + name + " beside the program (in " + tools::ProgramFolder() + "/{" +
                folders + "})";
        return nullptr;
    }
    return LoadPath(path, error);
}

}  // namespace

bool LoadHostAndLibrary(MovaExports& e, std::string& error) {
    for (const char* name : kHostModules) {
        if (!Load(MOVA_RECORDING_HOST_FOLDERS, name, error)) return false;
    }
    void* library = Load(MOVA_LIBRARY_FOLDERS, MOVA_LIBRARY_NAME, error);
    if (!library) return false;
    if (!tools::RouteLibraryClock(library)) {
        error = "cannot give the library the tool's clock";
        return false;
    }
    if (const char* missing = tools::ResolveMovaExports(library, Symbol, e)) {
        error = std::string("the library does not export ") + missing;
        return false;
    }
    return true;
}

}  // namespace mova::trace
