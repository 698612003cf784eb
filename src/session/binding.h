// Binding the host engine: the three engine modules the host has loaded and
// the entry points the library calls.
#pragma once

#include "host/host_api.h"
#include "platform/platform.h"

namespace mova {

// How modules and their symbols are found. The library uses the platform's;
// tests put their own in its place.
struct ModuleLookup {
    platform::ModuleHandle (*FindLoadedModule)(const char* dllName) = platform::FindLoadedModule;
    void* (*FindSymbol)(platform::ModuleHandle module, const char* name) = platform::FindSymbol;
    uint32_t (*LastSystemError)() = platform::LastSystemError;
    uint32_t (*CurrentProcessId)() = platform::CurrentProcessId;
};

// Finds the modules and resolves every entry point, logging the cause of a
// failure. On failure `api` is left unbound.
bool BindHostEngine(HostApi& api, const ModuleLookup& lookup = ModuleLookup());

}  // namespace mova
