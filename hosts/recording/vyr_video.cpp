// The recording video module.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include "recorder.h"

#include "module_export.h"

// Forwards to the recorder, so callers get the decoder held in its state.
MODULE_EXPORT VyrVideoDecoder* VyrVideoInstance(void) { return RecVideoInstance(); }
MODULE_EXPORT void VyrVideoInstanceDestroy(void) { RecVideoInstanceDestroy(); }
