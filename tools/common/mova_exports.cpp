/*
 * Fills a table of typed function pointers from a loaded module, through a lookup function the
 * caller passes in, so that no platform call appears here. Each name goes through Bind, which
 * stores the address and keeps note of the first one that was not found.
 */
#include "mova_exports.h"

#include <cstring>

namespace mova::tools {
namespace {

template <typename Fn>
void Bind(void* library, SymbolLookup lookup, const char* name, Fn& out, const char*& missing) {
    void* symbol = lookup(library, name);
    static_assert(sizeof(out) == sizeof(symbol));
    // The bytes are copied because standard C++ does not guarantee a cast from an object pointer
    // to a function pointer; the assertion above ensures that both have the same size.
    std::memcpy(&out, &symbol, sizeof(out));
    // Only the first miss is kept. A missing symbol leaves its entry null, and the later names are
    // still looked up.
    if (!symbol && !missing) missing = name;
}

}  // namespace

const char* ResolveMovaExports(void* library, SymbolLookup lookup, MovaExports& e) {
    const char* missing = nullptr;
    Bind(library, lookup, "MovaMainInit", e.MainInit, missing);
    Bind(library, lookup, "MovaPlayFile", e.PlayFile, missing);
    Bind(library, lookup, "MovaMainLoop", e.MainLoop, missing);
    Bind(library, lookup, "MovaMainRender", e.MainRender, missing);
    Bind(library, lookup, "MovaRestart", e.Restart, missing);
    Bind(library, lookup, "MovaReload", e.Reload, missing);
    Bind(library, lookup, "MovaUnLoad", e.UnLoad, missing);
    Bind(library, lookup, "MovaDestory", e.Destory, missing);
    Bind(library, lookup, "MovaGerVersion", e.GerVersion, missing);
    Bind(library, lookup, "MovaIsPlayFinished", e.IsPlayFinished, missing);
    Bind(library, lookup, "MovaSetPause", e.SetPause, missing);
    Bind(library, lookup, "MovaSetCallBack", e.SetCallBack, missing);
    Bind(library, lookup, "MovaOnResetDevice", e.OnResetDevice, missing);
    return missing;
}

// Unlike the name returned by ResolveMovaExports, this looks at the table itself, so it is also
// false for one that was never filled. A new export has to be added here as well.
bool MovaExports::complete() const {
    return MainInit && PlayFile && MainLoop && MainRender && Restart && Reload && UnLoad && Destory &&
           GerVersion && IsPlayFinished && SetPause && SetCallBack && OnResetDevice;
}

}  // namespace mova::tools
