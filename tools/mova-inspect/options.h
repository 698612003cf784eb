// The command line of mova-inspect.
#pragma once

#include <string>
#include <vector>

#include "composition.h"

namespace mova::inspect {

extern const char* const kUsage;

// False with `error` set when the arguments do not make a command.
bool ParseOptions(const std::vector<std::string>& args, InspectOptions& options, std::string& error);

}  // namespace mova::inspect
