// The OpenGL ES reference host: plays the engine's part for the previewer and
// the render tests. One process-wide host lives in libMovaGlHost.so; the
// engine modules libPictor.so, libFiguro.so and libTessera.so only forward
// the library's entry points to it.
//
// The host renders into an offscreen framebuffer of the output size, either
// headless (EGL on Mesa's surfaceless platform, no display needed; the
// software rasterizer is asked for through LIBGL_ALWAYS_SOFTWARE unless the
// process set that variable itself, so that renders match on every machine)
// or behind an SDL2 window that GlHostSwapWindow shows it in. Frames read
// back as straight-alpha RGBA, top row first.
//
// What the host makes of the library's calls: composition space is pixels,
// x right, y down, z away from the viewer; quads and their matrices arrive in
// host space (y and z exchanged). Camera type 1 looks from the eye at the
// target with -y up; any other type is the default camera that shows the
// plane z = 0 at one pixel per unit. The logic viewport is stretched over the
// whole output. No depth test: the library orders its 3D layers. Blend codes
// are Direct3D 9 blend factors. Packed files are plain files, with
// backslashes taken as separators.
//
// The control API below is for the program that plays host (the previewer,
// tests); the library never sees it. It is not thread-safe: call it, and let
// the library run, on one thread.
#ifndef MOVA_GL_HOST_H
#define MOVA_GL_HOST_H

#include <stddef.h>
#include <stdint.h>

#include <mova/host_interface.h>

#if defined(MOVA_GL_HOST_BUILD)
#define GL_HOST_API __attribute__((visibility("default")))
#else
#define GL_HOST_API
#endif

extern "C" {

// ---- context ----
// Creates the GL context and an output framebuffer of width x height pixels.
// False (see GlHostLastError) when no context could be made. A host that
// already has a context keeps it and answers false.
GL_HOST_API bool GlHostCreateHeadless(int width, int height);
GL_HOST_API bool GlHostCreateWindow(const char* title, int width, int height);
// In the browser: a WebGL 2 context on the page's canvas `selector` ("#view");
// GlHostSwapWindow shows the output on it.
GL_HOST_API bool GlHostCreateCanvas(const char* selector, int width, int height);
// Drops the context and every GL resource. Host objects still alive stay
// valid as objects (their slots do nothing harmful) and may be released later.
GL_HOST_API void GlHostDestroy(void);
GL_HOST_API bool GlHostHasContext(void);
GL_HOST_API const char* GlHostLastError(void);
GL_HOST_API const char* GlHostRendererName(void);

// ---- output ----
// Resizes the output framebuffer; the logic viewport becomes (0, 0, width, height).
GL_HOST_API bool GlHostSetOutputSize(int width, int height);
GL_HOST_API int GlHostOutputWidth(void);
GL_HOST_API int GlHostOutputHeight(void);
// What Vyr_ClearBuffer clears to, straight alpha; opaque black by default.
GL_HOST_API void GlHostSetBackground(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

// ---- frames ----
// Makes the output the current target and clears it to the background.
GL_HOST_API void GlHostBeginFrame(void);
// Copies the output into `rgba` (width x height x 4 bytes, rows top to
// bottom, straight alpha). False without a context.
GL_HOST_API bool GlHostReadPixels(uint8_t* rgba);
// Shows the output in the window or on the canvas (nothing when headless).
GL_HOST_API void GlHostSwapWindow(void);

// ---- pictures held elsewhere ----
// A copy into a bitmap whose pixels stand for a picture the platform holds
// (in the browser, a video element's) goes through `upload`, which puts the
// picture straight into the bitmap's GL texture and answers true; the host
// then reads no pixels. Null (the default): every copy reads its pixels.
typedef bool (*GlHostPictureUpload)(unsigned texture, int x, int y, int width, int height, const void* pixels);
GL_HOST_API void GlHostSetPictureUpload(GlHostPictureUpload upload);

// ---- diagnostics ----
// Image files the host could not read since the last call of
// GlHostClearFileErrors, one line each ("path: reason"), or "".
GL_HOST_API const char* GlHostFileErrors(void);
GL_HOST_API void GlHostClearFileErrors(void);

// In the browser, where nothing is loaded dynamically: registers Pictor.dll,
// Figuro.dll and Tessera.dll, linked into the page, under their names.
GL_HOST_API void GlHostRegisterEngineModules(void);

// ---- the engine, as C functions with the entry points' signatures ----
GL_HOST_API void GlEngineChangeViewportResolution(int x, int y, int width, int height, int flags);
GL_HOST_API void GlEngineGameCameraSaveCurrent(void);
GL_HOST_API void GlEngineGameCameraRestoreLastSave(void);
GL_HOST_API void GlEngineSaveLogicViewport(void);
GL_HOST_API bool GlEngineGetLogicViewport(int* x, int* y, int* width, int* height);
GL_HOST_API void GlEngineGameCameraSetType(int type);
GL_HOST_API void GlEngineGameCameraSetFov(float degrees);
GL_HOST_API void GlEngineGameCameraSet(float x, float y, float z, int mode);
GL_HOST_API void GlEngineGameCameraSetNearFarPlane(float nearPlane, float farPlane);
GL_HOST_API VyrProcedure3D* GlEngineSimple3DProcedureObjCreate(void* a1, int a2, int a3, int a4, int a5);
GL_HOST_API VyrTexture* GlEngineTexture3DCreate(const char* path);
GL_HOST_API VyrBitmap* GlEngineMyBitmapCreate(const char* path);
GL_HOST_API VyrBitmap* GlEngineMyBitmapCreateEmpty(int width, int height);
GL_HOST_API void GlEngineClearBuffer(int a1, int a2, int a3, int a4);
GL_HOST_API int GlEnginePakFOpen(const char* path, VyrPakHandle* handle);
GL_HOST_API void GlEnginePakFClose(VyrPakHandle handle);
GL_HOST_API void GlEnginePAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle);
GL_HOST_API void GlEnginePakFSeek(VyrPakHandle handle, long offset, int origin);
GL_HOST_API long GlEnginePakFTell(VyrPakHandle handle);

}  // extern "C"

#endif
