// The Direct3D 9 host as the engine module Figuro: the 3D procedure object.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include "d3d9_host.h"

#define MODULE_EXPORT extern "C" __declspec(dllexport)

MODULE_EXPORT VyrProcedure3D* Vyr_Simple3DProcedureObjCreate(void* a1, int a2, int a3, int a4, int a5) {
    return D3d9EngineSimple3DProcedureObjCreate(a1, a2, a3, a4, a5);
}
