// MovaRender: what a host provides.
//
// A host is three engine modules that the process has loaded before the first
// MovaMainInit ("Pictor.dll", "Figuro.dll", "Tessera.dll"; on Linux
// "libPictor.so", "libFiguro.so", "libTessera.so" with those sonames), and an
// optional video module ("VyrVideo.dll" / "libVyrVideo.so") that the library
// loads itself the first time a composition has a video layer.
//
// Entry points are plain C functions with the platform's default calling
// convention, exported under the names below. Every entry point comes from
// Pictor except Vyr_Simple3DProcedureObjCreate, which comes from Figuro;
// Tessera only has to be loaded.
//
// Host objects are C++ objects reached through their virtual slots, numbered
// from 0 in declaration order. Slot 0 of a drawing object releases it. The
// library never deletes a host object and never calls a slot marked Unused,
// but the slot must exist so that the numbering holds. Truth values answered
// by the host are read from their low byte: any non-zero byte is true.
#ifndef MOVA_HOST_INTERFACE_H
#define MOVA_HOST_INTERFACE_H

#include <stddef.h>

// A truth value answered by the host: one byte, true when non-zero. The
// library tests it against zero and never reads it as a C++ bool, for which
// any byte but 0 or 1 is undefined (compilers then read 2 as true, false or
// inverted, depending on the build).
typedef unsigned char VyrTruth;

// ---------------------------------------------------------------- objects --

class VyrTexture {
public:
    virtual void Release() = 0;                                    // 0

protected:
    ~VyrTexture() = default;
};

class VyrBitmap {
public:
    virtual void Release() = 0;                                    // 0
    // The bitmap's own texture; the bitmap keeps owning it.
    virtual VyrTexture* GetTexture() = 0;                          // 1
    // Draws the bitmap unrotated and unscaled with its top-left corner at
    // (x, y). The library passes (x, y, 0, 0, 0, alpha 0..255, 0, srcBlend,
    // dstBlend, null, 1.0f, 0.5f, 0.5f).
    virtual void Draw(int x, int y, int a3, int a4, int a5, int alpha, int a7,
                      int srcBlend, int dstBlend, void* a10, float a11,
                      float a12, float a13) = 0;                   // 2
    virtual int Width() = 0;                                       // 3
    virtual int Height() = 0;                                      // 4
    // Copies width x height pixels, in the bitmap's layout, to (x, y).
    virtual void CopyPixels(int x, int y, int width, int height,
                            void* pixels) = 0;                     // 5

protected:
    ~VyrBitmap() = default;
};

class VyrProcedure3D {
public:
    virtual void Release() = 0;                                    // 0
    virtual void SetTexture(VyrTexture* texture) = 0;              // 1
    // Factors of the next draw; the first is the opacity as a fraction.
    virtual void SetColorFactors(float alpha, float red, float green,
                                 float blue) = 0;                  // 2
    // Draws the geometry transformed by `first` then `second` (16 floats
    // each, row-major, row vectors), with Direct3D 9 blend codes.
    virtual void Draw(const float* first, const float* second, int srcBlend,
                      int dstBlend) = 0;                           // 3
    virtual void Unused4() = 0;                                    // 4
    // Triangle list: `triangles` x 3 vertices of x, y, z and of u, v. The
    // arrays live only during the call.
    virtual void SetGeometry(int triangles, const float* positions,
                             const float* texcoords) = 0;          // 5

protected:
    ~VyrProcedure3D() = default;
};

// ------------------------------------------------------------ entry points --

typedef void* VyrPakHandle;

extern "C" {
typedef void (*VyrChangeViewportResolutionFn)(int x, int y, int width, int height, int flags);
typedef void (*VyrGameCameraSaveCurrentFn)(void);
typedef void (*VyrGameCameraRestoreLastSaveFn)(void);
typedef void (*VyrSaveLogicViewportFn)(void);
typedef VyrTruth (*VyrGetLogicViewportFn)(int* x, int* y, int* width, int* height);
typedef void (*VyrGameCameraSetTypeFn)(int type);
typedef void (*VyrGameCameraSetFovFn)(float degrees);
typedef void (*VyrGameCameraSetFn)(float x, float y, float z, int mode);   // mode 1 eye, 2 target
typedef void (*VyrGameCameraSetNearFarPlaneFn)(float nearPlane, float farPlane);
typedef VyrProcedure3D* (*VyrSimple3DProcedureObjCreateFn)(void* a1, int a2, int a3, int a4, int a5);
typedef VyrTexture* (*VyrTexture3DCreateFn)(const char* path);
typedef VyrBitmap* (*VyrMyBitmapCreateFn)(const char* path);
typedef VyrBitmap* (*VyrMyBitmapCreateEmptyFn)(int width, int height);
typedef void (*VyrShowStringExFn)(void);   // resolved, never called
typedef void (*VyrClearBufferFn)(int a1, int a2, int a3, int a4);
typedef int (*VyrPakFOpenFn)(const char* path, VyrPakHandle* handle);   // 0 when opened
typedef void (*VyrPakFCloseFn)(VyrPakHandle handle);
typedef void (*VyrPAKFReadFn)(void* buffer, size_t size, size_t count, VyrPakHandle handle);
typedef void (*VyrPakFSeekFn)(VyrPakHandle handle, long offset, int origin);   // 0 start, 2 end
typedef long (*VyrPakFTellFn)(VyrPakHandle handle);
}

#ifdef MOVA_HOST_DECLARE_ENTRY_POINTS
// A host module defines these; declaring them here lets the compiler check
// every definition against the signature the library calls.
extern "C" {
void Vyr_ChangeViewportResolution(int x, int y, int width, int height, int flags);
void Vyr_GameCameraSaveCurrent(void);
void Vyr_GameCameraRestoreLastSave(void);
void Vyr_SaveLogicViewport(void);
VyrTruth Vyr_GetLogicViewport(int* x, int* y, int* width, int* height);
void Vyr_GameCameraSetType(int type);
void Vyr_GameCameraSetFov(float degrees);
void Vyr_GameCameraSet(float x, float y, float z, int mode);
void Vyr_GameCameraSetNearFarPlane(float nearPlane, float farPlane);
VyrProcedure3D* Vyr_Simple3DProcedureObjCreate(void* a1, int a2, int a3, int a4, int a5);
VyrTexture* Vyr_Texture3DCreate(const char* path);
VyrBitmap* Vyr_MyBitmapCreate(const char* path);
VyrBitmap* Vyr_MyBitmapCreateEmpty(int width, int height);
void Vyr_ShowStringEx(void);
void Vyr_ClearBuffer(int a1, int a2, int a3, int a4);
int Vyr_PakFOpen(const char* path, VyrPakHandle* handle);
void Vyr_PakFClose(VyrPakHandle handle);
void Vyr_PAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle);
void Vyr_PakFSeek(VyrPakHandle handle, long offset, int origin);
long Vyr_PakFTell(VyrPakHandle handle);
}
#endif

// ------------------------------------------------------------ video module --
//
// Entry points: VyrVideoInstance() answers the decoding instance (null on
// failure); VyrVideoInstanceDestroy must exist and is never called.

class VyrVideoFrame {
public:
    // Fills the frame's width, height and pixel pointer; true when filled.
    virtual VyrTruth GetData(int* width, int* height, void** pixels) = 0;   // 0

protected:
    ~VyrVideoFrame() = default;
};

class VyrVideoDecoder {
public:
    virtual VyrTruth Open(const char* path, int flags) = 0;            // 0
    virtual void Close() = 0;                                      // 1
    virtual void Play(int flags) = 0;                              // 2
    virtual void Pause() = 0;                                      // 3
    virtual void Unused4() = 0;                                    // 4
    virtual void Unused5() = 0;                                    // 5
    virtual void Unused6() = 0;                                    // 6
    virtual void Unused7() = 0;                                    // 7
    virtual void Unused8() = 0;                                    // 8
    virtual void Unused9() = 0;                                    // 9
    virtual void Unused10() = 0;                                   // 10
    virtual void Unused11() = 0;                                   // 11
    virtual void Unused12() = 0;                                   // 12
    // True when no frame is to be taken this time.
    virtual VyrTruth SkipFrame() = 0;                                  // 13
    virtual VyrVideoFrame* LockFrame() = 0;                        // 14
    // Called after every LockFrame, whatever it answered.
    virtual void UnlockFrame() = 0;                                // 15
    virtual void Unused16() = 0;                                   // 16
    virtual void SeekMilliseconds(int position) = 0;               // 17
    // True while the instance holds an open video.
    virtual VyrTruth HasOpenVideo() = 0;                               // 18

protected:
    ~VyrVideoDecoder() = default;
};

extern "C" {
typedef VyrVideoDecoder* (*VyrVideoInstanceFn)(void);
typedef void (*VyrVideoInstanceDestroyFn)(void);
}

#ifdef MOVA_HOST_DECLARE_ENTRY_POINTS
extern "C" {
VyrVideoDecoder* VyrVideoInstance(void);
void VyrVideoInstanceDestroy(void);
}
#endif

#endif
