// Entry point of the scenario suites. MOVA_SCENARIO_MODULES lists the
// engine modules to load before the library (all three by default).
#include <gtest/gtest.h>

#include <cstdio>

#include "scenario.h"

namespace mova::test {

ScenarioProcess& Process() {
    static ScenarioProcess process;
    return process;
}

}  // namespace mova::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    using namespace mova::test;
    ScenarioProcess& p = Process();
    p.dir = std::make_unique<WorkDir>(MOVA_SCENARIO_NAME);
    for (const char* module : {MOVA_SCENARIO_MODULES}) LoadModuleOrDie(module);
    void* library = LoadModuleOrDie(MOVA_LIBRARY_PATH);
    p.mova = ResolveExports(library);
    if (!p.mova.complete()) {
        std::fprintf(stderr, "the library lacks an export\n");
        return 1;
    }
    // Binding happens once per process, so it is done here, before any test,
    // whatever order the suites run in.
    p.bFirstInit = p.mova.MainInit("videos", nullptr);
    p.vecFirstInitLog = p.dir->LogLines();
    int result = RUN_ALL_TESTS();
    p.mova.Destory();
    p.dir.reset();
    return result;
}
