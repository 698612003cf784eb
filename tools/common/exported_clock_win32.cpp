// The clock on Windows. The DLL takes timeGetTime from winmm.dll, whatever
// the process exports; so a tool that loads it points the DLL's own import of
// that one function at the tool's clock.
#include "exported_clock.h"

#include <windows.h>

#include <cstring>

namespace mova::tools {
namespace {

DWORD WINAPI ToolTimeGetTime() { return ClockNow(); }

// The import address table entry through which `module` calls `function`
// of `dll`; null when it imports no such function.
void** ImportSlot(HMODULE module, const char* dll, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return nullptr;
    for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc) {
        if (_stricmp(reinterpret_cast<const char*>(base + desc->Name), dll) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

}  // namespace

bool ClockReachesLibrary() { return false; }

bool RouteLibraryClock(void* library) {
    void** slot = ImportSlot(static_cast<HMODULE>(library), "winmm.dll", "timeGetTime");
    DWORD old = 0;
    if (!slot || !VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &old)) return false;
    *slot = reinterpret_cast<void*>(&ToolTimeGetTime);
    VirtualProtect(slot, sizeof(*slot), old, &old);
    return true;
}

}  // namespace mova::tools
