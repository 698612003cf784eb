#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mova_exports.h"

namespace mova {
namespace {

// A module that has every name but the one it was told to lack; each symbol
// is the address of its own name, so that the binding can be checked.
const char* gLacking = nullptr;

void* FakeLookup(void*, const char* name) {
    if (gLacking && std::strcmp(name, gLacking) == 0) return nullptr;
    return const_cast<char*>(name);
}

TEST(MovaExports, ResolvesAllThirteenOrNamesTheFirstMissing) {
    gLacking = nullptr;
    tools::MovaExports all;
    EXPECT_EQ(tools::ResolveMovaExports(nullptr, FakeLookup, all), nullptr);
    EXPECT_TRUE(all.complete());
    EXPECT_STREQ(reinterpret_cast<const char*>(all.OnResetDevice), "MovaOnResetDevice");
    EXPECT_STREQ(reinterpret_cast<const char*>(all.Destory), "MovaDestory");

    for (const char* name : {"MovaMainInit", "MovaDestory", "MovaOnResetDevice"}) {
        gLacking = name;
        tools::MovaExports some;
        const char* missing = tools::ResolveMovaExports(nullptr, FakeLookup, some);
        EXPECT_STREQ(missing, name);
        EXPECT_FALSE(some.complete()) << name;
    }
    gLacking = nullptr;
}

}  // namespace
}  // namespace mova
