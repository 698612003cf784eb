// Tessera only has to be loaded: the library asks for none of its functions.
extern "C" __attribute__((visibility("default"))) int MinimalTessera() { return 0; }
