// The browser stand-ins for the Win32 calls the library makes. The page is
// one WebAssembly module: the modules are registered by name instead of
// loaded (mova/linked_modules.h), the clock is the page's, and the page's
// text is UTF-8 throughout. Files (the page's in-memory file system) and the
// debugger line (the page's console) are as on POSIX: stdio_files.cpp.
#include "platform/platform.h"

#include <emscripten.h>
#include <errno.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include <mova/linked_modules.h>

namespace mova::platform {
namespace {

struct LinkedModule {
    const MovaLinkedSymbol* pSymbols = nullptr;
    size_t nCount = 0;
};

// Module names compare as Windows compares them, without regard to case.
std::string Key(const char* dllName) {
    std::string key(dllName);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// Process-wide and single-threaded, as the page is.
std::map<std::string, LinkedModule>& Modules() {
    static std::map<std::string, LinkedModule> modules;
    return modules;
}

}  // namespace

ModuleHandle FindLoadedModule(const char* dllName) {
    if (!dllName) return nullptr;
    auto it = Modules().find(Key(dllName));
    return it == Modules().end() ? nullptr : &it->second;
}

// Nothing can be loaded that was not linked in.
ModuleHandle LoadModule(const char* dllName) { return FindLoadedModule(dllName); }

void* FindSymbol(ModuleHandle module, const char* name) {
    if (!module || !name) return nullptr;
    const auto* linked = static_cast<const LinkedModule*>(module);
    for (size_t i = 0; i < linked->nCount; ++i) {
        const MovaLinkedSymbol& symbol = linked->pSymbols[i];
        if (symbol.name && std::strcmp(symbol.name, name) == 0) {
            // A WebAssembly function pointer is a table index of pointer size.
            void* address = nullptr;
            static_assert(sizeof(address) == sizeof(symbol.address));
            std::memcpy(&address, &symbol.address, sizeof(address));
            return address;
        }
    }
    return nullptr;
}

uint32_t LastSystemError() { return static_cast<uint32_t>(errno); }

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

// Large pages are given only to programs with a privilege (Windows) or not
// at all (the browser): ordinary pages.
void AdviseLargePages(void*, size_t) {}
bool LargePagesOnRequest() { return false; }

}  // namespace mova::platform

// The page's clock: Module.movaTick() when the page sets one (the viewer
// drives it, and tests drive it to chosen times), else the page's own
// milliseconds.
EM_JS(uint32_t, MovaPageTick, (), {
    const tick = Module["movaTick"];
    return (tick ? tick() : performance.now()) >>> 0;
});

namespace mova::platform {

uint32_t TickMilliseconds() { return MovaPageTick(); }

std::string Utf8ToLocalCodePage(std::string_view utf8) { return std::string(utf8); }

}  // namespace mova::platform

extern "C" void MovaRegisterLinkedModule(const char* dllName, const MovaLinkedSymbol* symbols, size_t count) {
    if (!dllName) return;
    mova::platform::Modules()[mova::platform::Key(dllName)] = {symbols, symbols ? count : 0};
}
