// Loading modules and the built library the way a game process does.
#pragma once

#include <string>

#include "mova_exports.h"

namespace mova::test {

// Loads a module by path and keeps it loaded; aborts the test run on failure.
void* LoadModuleOrDie(const std::string& path);
void* SymbolOrNull(void* module, const char* name);

// The 13 exported names, resolved from the loaded library.
using Exports = tools::MovaExports;

Exports ResolveExports(void* library);

}  // namespace mova::test
