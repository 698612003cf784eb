// The recording video module.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include "recorder.h"

#if defined(_WIN32)
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

MODULE_EXPORT VyrVideoDecoder* VyrVideoInstance(void) { return RecVideoInstance(); }
MODULE_EXPORT void VyrVideoInstanceDestroy(void) { RecVideoInstanceDestroy(); }
