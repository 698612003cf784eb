// The recording host as the engine module Pictor: every entry point but the
// 3D procedure object's create.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include "recorder.h"

#include "module_export.h"

// The wrappers hold no state and add no checks: arguments and results pass through unchanged, so
// whatever a caller observes is decided by the Rec function behind the name. C linkage leaves
// parameter types out of the symbol, so a changed signature would still be found by name and then
// be called wrongly.
MODULE_EXPORT void Vyr_ChangeViewportResolution(int x, int y, int w, int h, int f) { RecChangeViewportResolution(x, y, w, h, f); }
MODULE_EXPORT void Vyr_GameCameraSaveCurrent(void) { RecGameCameraSaveCurrent(); }
MODULE_EXPORT void Vyr_GameCameraRestoreLastSave(void) { RecGameCameraRestoreLastSave(); }
MODULE_EXPORT void Vyr_SaveLogicViewport(void) { RecSaveLogicViewport(); }
// The four results travel through the caller's pointers, which are handed on as they are, null or
// not.
MODULE_EXPORT VyrTruth Vyr_GetLogicViewport(int* x, int* y, int* w, int* h) { return RecGetLogicViewport(x, y, w, h); }
MODULE_EXPORT void Vyr_GameCameraSetType(int type) { RecGameCameraSetType(type); }
MODULE_EXPORT void Vyr_GameCameraSetFov(float degrees) { RecGameCameraSetFov(degrees); }
MODULE_EXPORT void Vyr_GameCameraSet(float x, float y, float z, int mode) { RecGameCameraSet(x, y, z, mode); }
MODULE_EXPORT void Vyr_GameCameraSetNearFarPlane(float n, float f) { RecGameCameraSetNearFarPlane(n, f); }
MODULE_EXPORT VyrTexture* Vyr_Texture3DCreate(const char* path) { return RecTexture3DCreate(path); }
MODULE_EXPORT VyrBitmap* Vyr_MyBitmapCreate(const char* path) { return RecMyBitmapCreate(path); }
MODULE_EXPORT VyrBitmap* Vyr_MyBitmapCreateEmpty(int w, int h) { return RecMyBitmapCreateEmpty(w, h); }
// Forwarded like the rest, whereas the GL host's entry point of this name has an empty body.
MODULE_EXPORT void Vyr_ShowStringEx(void) { RecShowStringEx(); }
MODULE_EXPORT void Vyr_ClearBuffer(int a, int b, int c, int d) { RecClearBuffer(a, b, c, d); }
// The handle is written through the caller's pointer, and the later file calls pass it back by
// value.
MODULE_EXPORT int Vyr_PakFOpen(const char* path, VyrPakHandle* handle) { return RecPakFOpen(path, handle); }
MODULE_EXPORT void Vyr_PakFClose(VyrPakHandle handle) { RecPakFClose(handle); }
MODULE_EXPORT void Vyr_PAKFRead(void* b, size_t s, size_t c, VyrPakHandle h) { RecPAKFRead(b, s, c, h); }
MODULE_EXPORT void Vyr_PakFSeek(VyrPakHandle handle, long offset, int origin) { RecPakFSeek(handle, offset, origin); }
MODULE_EXPORT long Vyr_PakFTell(VyrPakHandle handle) { return RecPakFTell(handle); }
