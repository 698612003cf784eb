// A video module under the real one's name that offers its instance but not
// VyrVideoInstanceDestroy, for the process in which binding must fail.
#include "recorder.h"

#if defined(_WIN32)
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

MODULE_EXPORT VyrVideoDecoder* VyrVideoInstance(void) { return RecVideoInstance(); }
