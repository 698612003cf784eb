// The GL host as the engine module Figuro: the 3D procedure object.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include "gl_host.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

MODULE_EXPORT VyrProcedure3D* Vyr_Simple3DProcedureObjCreate(void* a1, int a2, int a3, int a4, int a5) {
    return GlEngineSimple3DProcedureObjCreate(a1, a2, a3, a4, a5);
}
