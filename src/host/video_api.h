// The video module's entry points as the library holds them once loaded.
#pragma once

#include <mova/host_interface.h>

namespace mova {

struct VideoModuleApi {
    void* hModule = nullptr;
    VyrVideoInstanceFn Instance = nullptr;
    VyrVideoInstanceDestroyFn InstanceDestroy = nullptr;   // required, never called
    VyrVideoDecoder* pInstance = nullptr;
};

}  // namespace mova
