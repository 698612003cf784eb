#include "modules.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>

#include "host_clock.h"
#include "program_folder.h"

namespace mova::trace {
namespace {

// The recording host's modules, found beside the program. Loaded with
// global symbols; the library then finds them by name among the process's
// modules, as it finds the engine's in a game.
constexpr const char* kHostModules[] = {MOVA_TRACE_PICTOR, MOVA_TRACE_FIGURO, MOVA_TRACE_TESSERA,
                                        MOVA_TRACE_VIDEO};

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

template <typename Fn>
bool Bind(void* library, const char* name, Fn& out, std::string& error) {
    void* symbol = Symbol(library, name);
    static_assert(sizeof(out) == sizeof(symbol));
    std::memcpy(&out, &symbol, sizeof(out));
    if (!symbol) error = std::string("the library does not export ") + name;
    return symbol != nullptr;
}

}  // namespace

bool LoadHostAndLibrary(MovaExports& e, std::string& error) {
    for (const char* name : kHostModules) {
        if (!Load(MOVA_TRACE_MODULE_FOLDERS, name, error)) return false;
    }
    void* library = Load(MOVA_TRACE_LIBRARY_FOLDERS, MOVA_TRACE_LIBRARY, error);
    if (library && !RouteLibraryClock(library)) {
        error = "cannot give the library the tool's clock";
        return false;
    }
    return library && Bind(library, "MovaMainInit", e.MainInit, error) &&
           Bind(library, "MovaPlayFile", e.PlayFile, error) &&
           Bind(library, "MovaMainLoop", e.MainLoop, error) &&
           Bind(library, "MovaMainRender", e.MainRender, error) &&
           Bind(library, "MovaReload", e.Reload, error) &&
           Bind(library, "MovaDestory", e.Destory, error) &&
           Bind(library, "MovaIsPlayFinished", e.IsPlayFinished, error);
}

}  // namespace mova::trace
