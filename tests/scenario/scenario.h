// The scenario suite's process: the recording host's engine modules loaded
// first, as a game loads its engine, then the built library, driven only
// through its exports.
#pragma once

#include <memory>
#include <string>

#include "library.h"
#include "work_dir.h"

namespace mova::test {

struct ScenarioProcess {
    Exports mova;
    std::unique_ptr<WorkDir> dir;
};

// Set up by the suite's main before any test runs.
ScenarioProcess& Process();

}  // namespace mova::test
