// The scenario suite's process: the recording host's engine modules loaded
// first, as a game loads its engine, then the built library, driven only
// through its exports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library.h"
#include "work_dir.h"

namespace mova::test {

struct ScenarioProcess {
    Exports mova;
    std::unique_ptr<WorkDir> dir;
    // The process's first MovaMainInit("videos", null), made before any test
    // runs, and the log as it stood right after it.
    bool bFirstInit = false;
    std::vector<std::string> vecFirstInitLog;
};

// Set up by the suite's main before any test runs.
ScenarioProcess& Process();

}  // namespace mova::test
