// The GL host's suite: one headless context for the whole run, as the
// previewer has.
#include <gtest/gtest.h>

#include <cstdio>

#include "gl_host.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!GlHostCreateHeadless(64, 48)) {
        std::fprintf(stderr, "no headless GL context: %s\n", GlHostLastError());
        return 1;
    }
    int result = RUN_ALL_TESTS();
    GlHostDestroy();
    return result;
}
