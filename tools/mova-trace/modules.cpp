#include "modules.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>

#include "host_clock.h"

namespace mova::trace {
namespace {

// The build tree's modules. Loaded by path with global symbols; the library
// then finds them by their sonames, as it finds the engine's in a game.
constexpr const char* kHostModules[] = {MOVA_TRACE_PICTOR, MOVA_TRACE_FIGURO, MOVA_TRACE_TESSERA,
                                        MOVA_TRACE_VIDEO};

#if defined(_WIN32)
// Beside the program, as the build and the zip have them; the library then
// finds them by name among the process's modules.
std::string Beside(const char* name) {
    char path[MAX_PATH] = {};
    std::string program(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    size_t slash = program.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + name;
}

void* Load(const char* name, std::string& error) {
    std::string path = Beside(name);
    void* module = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (!module) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return module;
}

void* Symbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
#else
void* Load(const char* path, std::string& error) {
    void* module = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
    if (!module) {
        const char* reason = dlerror();
        error = std::string("cannot load ") + path + ": " + (reason ? reason : "unknown error");
    }
    return module;
}

void* Symbol(void* module, const char* name) { return dlsym(module, name); }
#endif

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
    for (const char* path : kHostModules) {
        if (!Load(path, error)) return false;
    }
    void* library = Load(MOVA_TRACE_LIBRARY, error);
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
