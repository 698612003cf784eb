// The GL host as the engine module Pictor: every entry point but the 3D
// procedure object's create.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include "gl_host.h"

// C linkage keeps each name unmangled so that it can be found by its plain string, and default
// visibility exports it even when the module is built with hidden symbols.
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// The wrappers keep no state and pass their arguments on unchanged. Their names are also listed in
// kPictor in linked_modules.cpp, so a renamed entry point has to change in both places.
MODULE_EXPORT void Vyr_ChangeViewportResolution(int x, int y, int w, int h, int f) { GlEngineChangeViewportResolution(x, y, w, h, f); }
MODULE_EXPORT void Vyr_GameCameraSaveCurrent(void) { GlEngineGameCameraSaveCurrent(); }
MODULE_EXPORT void Vyr_GameCameraRestoreLastSave(void) { GlEngineGameCameraRestoreLastSave(); }
MODULE_EXPORT void Vyr_SaveLogicViewport(void) { GlEngineSaveLogicViewport(); }
MODULE_EXPORT VyrTruth Vyr_GetLogicViewport(int* x, int* y, int* w, int* h) { return GlEngineGetLogicViewport(x, y, w, h); }
MODULE_EXPORT void Vyr_GameCameraSetType(int type) { GlEngineGameCameraSetType(type); }
MODULE_EXPORT void Vyr_GameCameraSetFov(float degrees) { GlEngineGameCameraSetFov(degrees); }
MODULE_EXPORT void Vyr_GameCameraSet(float x, float y, float z, int mode) { GlEngineGameCameraSet(x, y, z, mode); }
MODULE_EXPORT void Vyr_GameCameraSetNearFarPlane(float n, float f) { GlEngineGameCameraSetNearFarPlane(n, f); }
MODULE_EXPORT VyrTexture* Vyr_Texture3DCreate(const char* path) { return GlEngineTexture3DCreate(path); }
MODULE_EXPORT VyrBitmap* Vyr_MyBitmapCreate(const char* path) { return GlEngineMyBitmapCreate(path); }
MODULE_EXPORT VyrBitmap* Vyr_MyBitmapCreateEmpty(int w, int h) { return GlEngineMyBitmapCreateEmpty(w, h); }
// Does nothing, but has to exist: kPictor takes its address, and the page's module would not link
// without it.
MODULE_EXPORT void Vyr_ShowStringEx(void) {}
MODULE_EXPORT void Vyr_ClearBuffer(int a, int b, int c, int d) { GlEngineClearBuffer(a, b, c, d); }
// The packed-file entry points end in pak_files.cpp, where a null path gives -1 and a null handle.
MODULE_EXPORT int Vyr_PakFOpen(const char* path, VyrPakHandle* handle) { return GlEnginePakFOpen(path, handle); }
MODULE_EXPORT void Vyr_PakFClose(VyrPakHandle handle) { GlEnginePakFClose(handle); }
// The capitals differ from the neighbouring PakF names; the registered string is spelled the same
// way, and lookup by name depends on that.
MODULE_EXPORT void Vyr_PAKFRead(void* b, size_t s, size_t c, VyrPakHandle h) { GlEnginePAKFRead(b, s, c, h); }
MODULE_EXPORT void Vyr_PakFSeek(VyrPakHandle handle, long offset, int origin) { GlEnginePakFSeek(handle, offset, origin); }
MODULE_EXPORT long Vyr_PakFTell(VyrPakHandle handle) { return GlEnginePakFTell(handle); }
