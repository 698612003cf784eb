// Figuro's one entry point: the quads of 3D layers. examples/flat has none,
// and null is an answer the library takes (the layer is not drawn).
#define MOVA_HOST_DECLARE_ENTRY_POINTS
#include <mova/host_interface.h>

extern "C" __attribute__((visibility("default"))) VyrProcedure3D* Vyr_Simple3DProcedureObjCreate(void*, int, int,
                                                                                                 int, int) {
    return nullptr;
}
