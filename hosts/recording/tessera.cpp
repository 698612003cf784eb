// The recording host as the engine module Tessera, which only has to be loaded.
#include "module_export.h"

MODULE_EXPORT int TesseraRecordingModule(void) { return 1; }
