// The command line of mova-inspect.
#pragma once

#include <string>
#include <vector>

#include "composition.h"

namespace mova::inspect {

extern const char* const kUsage;

struct InspectCommand {
    InspectOptions options;             // strDocument is set per composition
    std::vector<std::string> vecGiven;  // compositions and folders, as given
    bool bHelp = false;
    bool bVersion = false;
};

// False with `error` set when the arguments do not make a command.
bool ParseOptions(const std::vector<std::string>& args, InspectCommand& command, std::string& error);

}  // namespace mova::inspect
