// The Direct3D 9 host as the engine module Tessera, which only has to be
// loaded.
#define MODULE_EXPORT extern "C" __declspec(dllexport)

MODULE_EXPORT int TesseraD3d9Module(void) { return 1; }
