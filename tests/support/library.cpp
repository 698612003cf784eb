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
    std::memcpy(&out, &p, sizeof(out));
    return out;
#else
    return dlsym(module, name);
#endif
}

template <typename Fn>
void Bind(void* library, const char* name, Fn& out) {
    void* p = SymbolOrNull(library, name);
    std::memcpy(&out, &p, sizeof(out));
}

Exports ResolveExports(void* library) {
    Exports e;
    Bind(library, "MovaMainInit", e.MainInit);
    Bind(library, "MovaPlayFile", e.PlayFile);
    Bind(library, "MovaMainLoop", e.MainLoop);
    Bind(library, "MovaMainRender", e.MainRender);
    Bind(library, "MovaRestart", e.Restart);
    Bind(library, "MovaReload", e.Reload);
    Bind(library, "MovaUnLoad", e.UnLoad);
    Bind(library, "MovaDestory", e.Destory);
    Bind(library, "MovaGerVersion", e.GerVersion);
    Bind(library, "MovaIsPlayFinished", e.IsPlayFinished);
    Bind(library, "MovaSetPause", e.SetPause);
    Bind(library, "MovaSetCallBack", e.SetCallBack);
    Bind(library, "MovaOnResetDevice", e.OnResetDevice);
    return e;
}

bool Exports::complete() const {
    return MainInit && PlayFile && MainLoop && MainRender && Restart && Reload && UnLoad && Destory &&
           GerVersion && IsPlayFinished && SetPause && SetCallBack && OnResetDevice;
}

}  // namespace mova::test
