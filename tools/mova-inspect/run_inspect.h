// mova-inspect as a function: arguments in, report and exit code out, so
// that tests run exactly what the command runs.
#pragma once

#include <string>
#include <vector>

#include "composition.h"

namespace mova::inspect {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;  // --strict, and a warning or error was found
inline constexpr int kExitUsage = 2;     // bad arguments, or the composition cannot be read

// Loads the document and runs every check; the findings come sorted. False
// when the document cannot be read at all.
bool Inspect(Inspection& inspection, const InspectOptions& options);

// `args` without the program name. The report goes to `out`, complaints
// about the arguments to `err`.
int RunInspect(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace mova::inspect
