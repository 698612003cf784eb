/*
 * Wraps the platform's loader, LoadLibrary on Windows and dlopen elsewhere, behind one set of
 * functions. A handle from LoadModuleOrDie is passed to ResolveExports, which looks names up
 * through SymbolOrNull.
 */
#include "library.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace mova::test {

void* LoadModuleOrDie(const std::string& path) {
#if defined(_WIN32)
    void* handle = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (!handle) {
        std::fprintf(stderr, "cannot load %s (error %lu)\n", path.c_str(), GetLastError());
        std::abort();
    }
#else
    // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_GLOBAL
    // offers the module's symbols to libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
        std::abort();
    }
#endif
    return handle;
}

void* SymbolOrNull(void* module, const char* name) {
#if defined(_WIN32)
    FARPROC p = GetProcAddress(static_cast<HMODULE>(module), name);
    void* out = nullptr;
    // Copies the pointer's bytes because a function pointer does not convert implicitly to void*.
    std::memcpy(&out, &p, sizeof(out));
    return out;
#else
    return dlsym(module, name);
#endif
}

Exports ResolveExports(void* library) {
    Exports e;
    tools::ResolveMovaExports(library, SymbolOrNull, e);
    return e;
}

}  // namespace mova::test
