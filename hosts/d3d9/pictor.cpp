// The Direct3D 9 host as the engine module Pictor: every entry point but the
// 3D procedure object's create.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include "d3d9_host.h"

// C linkage keeps the exported names free of C++ mangling, so they can be looked up by the plain
// names below.
#define MODULE_EXPORT extern "C" __declspec(dllexport)

// The wrappers neither check nor convert: arguments pass on in the same order, so a changed host
// signature must be followed here.
MODULE_EXPORT void Vyr_ChangeViewportResolution(int x, int y, int w, int h, int f) { D3d9EngineChangeViewportResolution(x, y, w, h, f); }
MODULE_EXPORT void Vyr_GameCameraSaveCurrent(void) { D3d9EngineGameCameraSaveCurrent(); }
MODULE_EXPORT void Vyr_GameCameraRestoreLastSave(void) { D3d9EngineGameCameraRestoreLastSave(); }
MODULE_EXPORT void Vyr_SaveLogicViewport(void) { D3d9EngineSaveLogicViewport(); }
MODULE_EXPORT VyrTruth Vyr_GetLogicViewport(int* x, int* y, int* w, int* h) { return D3d9EngineGetLogicViewport(x, y, w, h); }
MODULE_EXPORT void Vyr_GameCameraSetType(int type) { D3d9EngineGameCameraSetType(type); }
MODULE_EXPORT void Vyr_GameCameraSetFov(float degrees) { D3d9EngineGameCameraSetFov(degrees); }
MODULE_EXPORT void Vyr_GameCameraSet(float x, float y, float z, int mode) { D3d9EngineGameCameraSet(x, y, z, mode); }
MODULE_EXPORT void Vyr_GameCameraSetNearFarPlane(float n, float f) { D3d9EngineGameCameraSetNearFarPlane(n, f); }
MODULE_EXPORT VyrTexture* Vyr_Texture3DCreate(const char* path) { return D3d9EngineTexture3DCreate(path); }
MODULE_EXPORT VyrBitmap* Vyr_MyBitmapCreate(const char* path) { return D3d9EngineMyBitmapCreate(path); }
MODULE_EXPORT VyrBitmap* Vyr_MyBitmapCreateEmpty(int w, int h) { return D3d9EngineMyBitmapCreateEmpty(w, h); }
// The one entry point with no host call behind it; it exists so that the name resolves.
MODULE_EXPORT void Vyr_ShowStringEx(void) {}
MODULE_EXPORT void Vyr_ClearBuffer(int a, int b, int c, int d) { D3d9EngineClearBuffer(a, b, c, d); }
// For a null path the host call returns -1 and sets the handle, if one is given, to null.
MODULE_EXPORT int Vyr_PakFOpen(const char* path, VyrPakHandle* handle) { return D3d9EnginePakFOpen(path, handle); }
MODULE_EXPORT void Vyr_PakFClose(VyrPakHandle handle) { D3d9EnginePakFClose(handle); }
// The capitals in PAKFRead differ from its neighbours and are part of the exported name; changing
// them would break lookup by name.
MODULE_EXPORT void Vyr_PAKFRead(void* b, size_t s, size_t c, VyrPakHandle h) { D3d9EnginePAKFRead(b, s, c, h); }
// A long has 32 bits on Windows, so offsets end at 2147483647.
MODULE_EXPORT void Vyr_PakFSeek(VyrPakHandle handle, long offset, int origin) { D3d9EnginePakFSeek(handle, offset, origin); }
MODULE_EXPORT long Vyr_PakFTell(VyrPakHandle handle) { return D3d9EnginePakFTell(handle); }
