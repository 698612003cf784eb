/*
 * Checks how the host engine's modules and functions are bound, against a simulated process
 * instead of real DLLs. The fake lookup functions take no context argument, so they reach the
 * current test's FakeProcess through g_process, which the fixture sets before each test and clears
 * afterwards. A test edits the modules or missing symbols, runs BindHostEngine or MovaMainInit,
 * and then inspects the bound state, the names looked up and the log lines in its own work folder.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "session/binding.h"
#include "session/player.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::Contains;
using test::WorkDir;

// A process whose loaded modules and exported names the test decides.
struct FakeProcess {
    std::set<std::string> modules{"Pictor.dll", "Figuro.dll", "Tessera.dll"};
    std::set<std::string> missingSymbols;
    std::set<std::string> looked;   // "module:symbol"
    int dummy = 0;
};
FakeProcess* g_process = nullptr;

void* FakeHandle(const char* name) {
    // Distinct, recognisable handles: 0x1000, 0x2000, 0x3000.
    std::string n = name;
    // The log prints handles in hexadecimal without a prefix, so 0x1000 appears as 1000 in the
    // expected lines.
    uintptr_t v = n == "Pictor.dll" ? 0x1000 : n == "Figuro.dll" ? 0x2000 : n == "Tessera.dll" ? 0x3000 : 0x9000;
    return reinterpret_cast<void*>(v);
}

platform::ModuleHandle FakeFind(const char* name) {
    return g_process->modules.count(name) ? FakeHandle(name) : nullptr;
}

void* FakeSymbol(platform::ModuleHandle module, const char* name) {
    std::string m = module == FakeHandle("Pictor.dll") ? "Pictor" : module == FakeHandle("Figuro.dll") ? "Figuro" : "?";
    // Recorded before the check for missing symbols, so that failed lookups show up too and a test
    // can tell where binding stopped.
    g_process->looked.insert(m + ":" + name);
    if (g_process->missingSymbols.count(name)) return nullptr;
    // Each symbol that is found gets the same address of a plain int: good for null checks, but it
    // must not be called.
    return &g_process->dummy;
}

// Both numbers reappear in the line expected when a module is missing.
uint32_t FakeError() { return 126; }
uint32_t FakePid() { return 4242; }

ModuleLookup FakeLookup() {
    ModuleLookup l;
    l.FindLoadedModule = FakeFind;
    l.FindSymbol = FakeSymbol;
    l.LastSystemError = FakeError;
    l.CurrentProcessId = FakePid;
    return l;
}

class Binding : public ::testing::Test {
protected:
    void SetUp() override { g_process = &process; }
    void TearDown() override { g_process = nullptr; }
    FakeProcess process;
    WorkDir dir{"binding"};
};

TEST_F(Binding, SucceedsAndTakesTheCreateOfTheQuadFromFiguro) {
    HostApi api;
    EXPECT_TRUE(BindHostEngine(api, FakeLookup()));
    EXPECT_TRUE(api.bBound);
    EXPECT_NE(api.PakFTell, nullptr);
    EXPECT_TRUE(process.looked.count("Figuro:Vyr_Simple3DProcedureObjCreate"));
    EXPECT_FALSE(process.looked.count("Pictor:Vyr_Simple3DProcedureObjCreate"));
    EXPECT_TRUE(process.looked.count("Pictor:Vyr_ShowStringEx"));
    EXPECT_TRUE(Contains(dir.LogLines(), "get vyr module:1000 2000 3000"));
}

// The handles are logged before the failure is reported, and the absent module's null handle
// prints as 0.
TEST_F(Binding, MissingModuleLogsBothLinesAndFails) {
    process.modules.erase("Tessera.dll");
    HostApi api;
    EXPECT_FALSE(BindHostEngine(api, FakeLookup()));
    EXPECT_FALSE(api.bBound);
    auto lines = dir.LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(test::LogMessage(lines[0]), "get vyr module:1000 2000 0");
    EXPECT_EQ(test::LogMessage(lines[1]),
              "Get vyr dll failed(126):process id:4242, get vyr module:1000 2000 0 ");
}

// Entry points are bound in a fixed order and the first gap ends the work:
// ChangeViewportResolution is still null and Vyr_GameCameraSet was not even asked for.
TEST_F(Binding, MissingEntryPointLogsItsLineAndStopsThere) {
    process.missingSymbols = {"Vyr_GameCameraSetFov"};
    HostApi api;
    EXPECT_FALSE(BindHostEngine(api, FakeLookup()));
    EXPECT_FALSE(api.bBound);
    EXPECT_EQ(api.ChangeViewportResolution, nullptr);
    EXPECT_TRUE(Contains(dir.LogLines(), "Get vyr function failed!"));
    EXPECT_FALSE(process.looked.count("Pictor:Vyr_GameCameraSet"));   // after the missing row
}

TEST_F(Binding, InitBindsOnceAndLaterInitsReplaceTheFolders) {
    Session s;
    EXPECT_TRUE(MovaMainInit(s, "videos1", nullptr, FakeLookup()));
    EXPECT_TRUE(s.host.bBound);
    EXPECT_EQ(s.strVideoFolder1, "videos1");
    EXPECT_EQ(s.strVideoFolder2, "");

    process.modules.clear();   // a second bind would fail now
    process.looked.clear();
    // A null folder is stored as an empty string, so this call clears videos1 instead of keeping
    // it.
    EXPECT_TRUE(MovaMainInit(s, nullptr, "videos2", FakeLookup()));
    EXPECT_TRUE(s.host.bBound);
    EXPECT_TRUE(process.looked.empty());
    EXPECT_EQ(s.strVideoFolder1, "");
    EXPECT_EQ(s.strVideoFolder2, "videos2");
    // The success line is written by both calls, although the second one binds nothing.
    auto lines = dir.LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return test::LogMessage(l) == "Mova Init Success!"; }),
              2);
}

TEST_F(Binding, ASessionHandedItsHostLooksForNoEngine) {
    Session s;
    HostApi host;
    host.bBound = true;
    // The function's address serves as a mark: finding it unchanged after the init shows that the
    // host handed over was kept.
    host.ClearBuffer = [](int, int, int, int) {};
    BindSessionToHost(s, host);
    process.modules.clear();   // binding would fail
    EXPECT_TRUE(MovaMainInit(s, "videos", nullptr, FakeLookup()));
    EXPECT_TRUE(process.looked.empty());
    EXPECT_TRUE(s.host.bBound);
    EXPECT_EQ(s.host.ClearBuffer, host.ClearBuffer);
    EXPECT_EQ(s.strVideoFolder1, "videos");
}

TEST_F(Binding, FailedInitIsNeverRetriedAndLaterInitsSucceed) {
    process.modules.erase("Pictor.dll");
    Session s;
    EXPECT_FALSE(MovaMainInit(s, "a", "b", FakeLookup()));
    EXPECT_TRUE(Contains(dir.LogLines(), "Mova init vyr excute env failed!"));
    EXPECT_EQ(s.strVideoFolder1, "");   // not stored after a failed bind

    process.modules.insert("Pictor.dll");
    // The failed attempt is remembered, so this init answers true and stores the folders although
    // the module is back and no host is bound. Only bBound tells whether there is a host to call.
    EXPECT_TRUE(MovaMainInit(s, "a", "b", FakeLookup()));
    EXPECT_FALSE(s.host.bBound);
    EXPECT_EQ(s.strVideoFolder1, "a");
    // Without a host nothing may be called: the loop and the render do nothing.
    MovaPlayFile(s, "x.xml");
    EXPECT_FALSE(MovaMainLoop(s));
    MovaMainRender(s);
}

}  // namespace
}  // namespace mova
