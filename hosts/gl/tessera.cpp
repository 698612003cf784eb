// The GL host as the engine module Tessera, which only has to be loaded.
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

MODULE_EXPORT int TesseraGlModule(void) { return 1; }
