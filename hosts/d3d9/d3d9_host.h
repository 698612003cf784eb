// The Direct3D 9 reference host: plays the engine's part in a Windows
// process, the way a game's Direct3D 9 engine does. One process-wide host
// lives in MovaD3d9Host.dll; the engine modules Pictor.dll, Figuro.dll and
// Tessera.dll only forward the library's entry points to it.
//
// The host draws into an offscreen render target of the output size, either
// headless (a hidden window owns the device; nothing is ever shown) or behind
// a window that D3d9HostPresent shows it in. Frames read back as
// straight-alpha RGBA, top row first, through GetRenderTargetData.
//
// What the host makes of the library's calls is what the OpenGL ES host
// does, to the pixel: composition space is pixels, x right, y down, z away
// from the viewer; quads and their matrices arrive in host space (y and z
// exchanged). Camera type 1 looks from the eye at the target with -y up;
// any other type is the default camera that shows the plane z = 0 at one
// pixel per unit. The logic viewport is stretched over the whole output. No
// depth test: the library orders its 3D layers. Blend codes are Direct3D 9
// blend factors and go to D3DRS_SRCBLEND / D3DRS_DESTBLEND as they are.
// Packed files are plain files.
//
// Lost devices: the host keeps every texture it hands out in the managed
// pool, so they outlive a reset. Before a reset it releases what it owns in
// the default pool (the render target), after it recreates that and the
// render states, then calls the reset callback; a game passes the library's
// MovaOnResetDevice there.
//
// The control API below is for the program that plays host (the previewer,
// tests); the library never sees it. It is not thread-safe: call it, and
// let the library run, on one thread.
#ifndef MOVA_D3D9_HOST_H
#define MOVA_D3D9_HOST_H

#include <stddef.h>
#include <stdint.h>

#include <mova/host_interface.h>

struct IDirect3DDevice9;

#if defined(MOVA_D3D9_HOST_BUILD)
#define D3D9_HOST_API __declspec(dllexport)
#else
#define D3D9_HOST_API __declspec(dllimport)
#endif

extern "C" {

// ---- device ----
// Creates the device and an output render target of width x height pixels.
// False (see D3d9HostLastError) when no device could be made; under wine
// that needs an X server and the 32-bit Mesa GL drivers. A host that
// already has a device keeps it and answers false.
D3D9_HOST_API bool D3d9HostCreateHeadless(int width, int height);
D3D9_HOST_API bool D3d9HostCreateWindow(const char* title, int width, int height);
// Drops the device and every Direct3D resource. Host objects still alive
// stay valid as objects (their slots do nothing harmful) and may be
// released later.
D3D9_HOST_API void D3d9HostDestroy(void);
D3D9_HOST_API bool D3d9HostHasDevice(void);
D3D9_HOST_API const char* D3d9HostLastError(void);
D3D9_HOST_API const char* D3d9HostRendererName(void);
// The device itself, for a program that draws with it too; null without one.
D3D9_HOST_API IDirect3DDevice9* D3d9HostDevice(void);

// ---- output ----
// Resizes the output render target; the logic viewport becomes (0, 0,
// width, height).
D3D9_HOST_API bool D3d9HostSetOutputSize(int width, int height);
D3D9_HOST_API int D3d9HostOutputWidth(void);
D3D9_HOST_API int D3d9HostOutputHeight(void);
// What Vyr_ClearBuffer clears to, straight alpha; opaque black by default.
D3D9_HOST_API void D3d9HostSetBackground(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

// ---- frames ----
// Clears the output to the background. A lost device that can be reset is
// reset here; false while the device stays lost (draw nothing then).
D3D9_HOST_API bool D3d9HostBeginFrame(void);
// Copies the output into `rgba` (width x height x 4 bytes, rows top to
// bottom, straight alpha). False without a device.
D3D9_HOST_API bool D3d9HostReadPixels(uint8_t* rgba);
// Shows the output in the window (nothing when headless).
D3D9_HOST_API void D3d9HostPresent(void);

// ---- lost devices ----
typedef void (*D3d9HostResetCallback)(void);
// Called after every successful reset; null for none.
D3D9_HOST_API void D3d9HostSetResetCallback(D3d9HostResetCallback callback);
// Goes through a device reset as after a lost device: what the host owns in
// the default pool is released and recreated, the render states set again,
// the callback called. False when the device refuses the reset.
D3D9_HOST_API bool D3d9HostResetDevice(void);
D3D9_HOST_API int D3d9HostResetCount(void);

// ---- window ----
// Handles the window's messages. Answers the next key pressed since the last
// call (a Win32 virtual-key code: VK_SPACE, VK_LEFT, VK_F5, 'Q' and so on), 0 when
// none; `closed` becomes true once the window is closed.
D3D9_HOST_API int D3d9HostPollKey(bool* closed);
D3D9_HOST_API void D3d9HostSetWindowTitle(const char* title);

// ---- diagnostics ----
// Image files the host could not read since the last call of
// D3d9HostClearFileErrors, one line each ("path: reason"), or "".
D3D9_HOST_API const char* D3d9HostFileErrors(void);
D3D9_HOST_API void D3d9HostClearFileErrors(void);

// ---- the engine, as C functions with the entry points' signatures ----
D3D9_HOST_API void D3d9EngineChangeViewportResolution(int x, int y, int width, int height, int flags);
D3D9_HOST_API void D3d9EngineGameCameraSaveCurrent(void);
D3D9_HOST_API void D3d9EngineGameCameraRestoreLastSave(void);
D3D9_HOST_API void D3d9EngineSaveLogicViewport(void);
D3D9_HOST_API bool D3d9EngineGetLogicViewport(int* x, int* y, int* width, int* height);
D3D9_HOST_API void D3d9EngineGameCameraSetType(int type);
D3D9_HOST_API void D3d9EngineGameCameraSetFov(float degrees);
D3D9_HOST_API void D3d9EngineGameCameraSet(float x, float y, float z, int mode);
D3D9_HOST_API void D3d9EngineGameCameraSetNearFarPlane(float nearPlane, float farPlane);
D3D9_HOST_API VyrProcedure3D* D3d9EngineSimple3DProcedureObjCreate(void* a1, int a2, int a3, int a4, int a5);
D3D9_HOST_API VyrTexture* D3d9EngineTexture3DCreate(const char* path);
D3D9_HOST_API VyrBitmap* D3d9EngineMyBitmapCreate(const char* path);
D3D9_HOST_API VyrBitmap* D3d9EngineMyBitmapCreateEmpty(int width, int height);
D3D9_HOST_API void D3d9EngineClearBuffer(int a1, int a2, int a3, int a4);
D3D9_HOST_API int D3d9EnginePakFOpen(const char* path, VyrPakHandle* handle);
D3D9_HOST_API void D3d9EnginePakFClose(VyrPakHandle handle);
D3D9_HOST_API void D3d9EnginePAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle);
D3D9_HOST_API void D3d9EnginePakFSeek(VyrPakHandle handle, long offset, int origin);
D3D9_HOST_API long D3d9EnginePakFTell(VyrPakHandle handle);

}  // extern "C"

#endif
