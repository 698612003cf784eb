// The Direct3D 9 host's suite: one headless device for the whole run, as the
// previewer has. Under wine it needs an X server (cmake/with-xvfb starts one).
#include <gtest/gtest.h>

#include <cstdio>

#include "d3d9_host.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!D3d9HostCreateHeadless(64, 48)) {
        std::fprintf(stderr, "no Direct3D 9 device: %s\n", D3d9HostLastError());
        return 1;
    }
    std::printf("Direct3D 9 adapter: %s\n", D3d9HostRendererName());
    int result = RUN_ALL_TESTS();
    D3d9HostDestroy();
    return result;
}
