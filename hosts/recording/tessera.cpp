// The recording host as the engine module Tessera, which only has to be loaded.
#if defined(_WIN32)
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

MODULE_EXPORT int TesseraRecordingModule(void) { return 1; }
