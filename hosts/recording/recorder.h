// The recording host: plays the engine's part for tests and tools. Every
// entry point and every object slot the library calls is kept, in order, as
// one line of text; create calls can be told to answer null; packed-file
// calls read real files, or bytes held in memory; the millisecond clock is
// the caller's to drive.
//
// Objects are never freed before RecReset, so that a call on a released
// object is recorded (and counted as a fault) instead of crashing.
#pragma once

#include <cstddef>
#include <cstdint>

#include <mova/host_interface.h>

#if defined(MOVA_RECORDER_STATIC)
#define REC_API
#elif defined(_WIN32)
#if defined(MOVA_RECORDER_BUILD)
#define REC_API __declspec(dllexport)
#else
#define REC_API __declspec(dllimport)
#endif
#else
#define REC_API __attribute__((visibility("default")))
#endif

extern "C" {

// ---- control ----
REC_API void RecReset(void);                 // forgets calls, objects, failures, scripts
REC_API int RecCallCount(void);
REC_API const char* RecCall(int index);      // "Vyr_ClearBuffer(1, 0, 0, 1)", ...
REC_API void RecClearCalls(void);
REC_API void RecSetRecordFileCalls(int on);  // packed-file calls are recorded unless turned off
REC_API void RecSetRecordCalls(int on);      // no call is recorded while off (objects are still counted)

// Packed-file opens of `path` (as the host receives it) read a copy of these
// `size` bytes instead of a file on disk, until RecReset.
REC_API void RecSetMemoryFile(const char* path, const void* bytes, size_t size);

// Create calls named `entryPoint` ("Vyr_MyBitmapCreate", ...; "*" for all)
// answer null while `fail` is set.
REC_API void RecFailCreate(const char* entryPoint, int fail);
// The n-th create call from now (1 = the next) answers null; 0 turns it off.
REC_API void RecFailNthCreate(int n);
// Each create call answers null with the chance `percent` in 100, drawn from
// a generator started at `seed`, so that a run can be repeated; 0 turns it off.
REC_API void RecFailCreatesAtRandom(uint32_t seed, int percent);

// While `on`, image create calls (Vyr_MyBitmapCreate, Vyr_Texture3DCreate)
// for a file that cannot be opened answer null, as a game's engine does;
// otherwise they answer an object of 0 x 0. RecReset turns it off.
REC_API void RecSetMissingFilesAnswerNull(int on);
// The distinct paths that were answered null for that reason, in the order
// first asked, until RecReset.
REC_API int RecMissingFileCount(void);
REC_API const char* RecMissingFile(int index);

REC_API int RecCreated(const char* kind);    // "bitmap", "texture", "quad"; "*" for all
REC_API int RecReleased(const char* kind);
REC_API int RecLive(const char* kind);
REC_API int RecFaults(void);                 // double releases, calls on released objects

REC_API void RecSetLogicViewport(int answer, int x, int y, int width, int height);

// ---- hostile answers: what a host may do that a careful one would not ----
// Packed-file reads deliver at most `limit` bytes each (0: none); a negative
// limit delivers all that is there. While any of these three is set, a read
// that delivers less than asked fills the rest of the buffer with '9's:
// what a short read leaves there is indeterminate.
REC_API void RecSetReadLimit(long limit);
// Tell answers the position plus `bias`, over- or under-reporting: every
// position (as a packed file's place in its archive would), or with
// `atEndOnly` only right after a seek to the end, the size.
REC_API void RecSetTellBias(long bias, int atEndOnly);
// A file changes size by `delta` bytes at the first read after it was
// opened (after the size was asked): cut short, or grown by repeating its
// own bytes, for that open and every later one (a file on disk is
// rewritten).
REC_API void RecSetSizeChange(long delta);
// The three above apply only to files opened from now on whose path ends
// with `suffix` ("" for all, as after RecReset).
REC_API void RecSetHostileFiles(const char* suffix);
// Every true answer (the logical viewport, the video instance's Open,
// SkipFrame and HasOpenVideo, the frame's GetData) is this byte instead of
// 1; 0 puts 1 back.
REC_API void RecSetTrueByte(unsigned char value);
// Every call of `call` ("bitmap.Draw", "quad.Draw", "Vyr_MyBitmapCreate",
// "Vyr_MyBitmapCreateEmpty", "Vyr_Texture3DCreate",
// "Vyr_Simple3DProcedureObjCreate", "Vyr_PAKFRead", "video.Open",
// "video.Play", "frame.GetData") runs `fn(context)` just before it returns,
// as a game's code may when the engine calls back into it; a call made from
// inside `fn` runs no further `fn`. A null `fn` turns it off.
REC_API void RecCallDuring(const char* call, void (*fn)(void* context), void* context);

// The test's millisecond clock.
REC_API void RecSetTime(uint32_t milliseconds);
REC_API void RecAdvanceTime(uint32_t milliseconds);
REC_API uint32_t RecTime(void);

// ---- the engine, as C functions with the entry points' signatures ----
REC_API void RecChangeViewportResolution(int x, int y, int width, int height, int flags);
REC_API void RecGameCameraSaveCurrent(void);
REC_API void RecGameCameraRestoreLastSave(void);
REC_API void RecSaveLogicViewport(void);
REC_API VyrTruth RecGetLogicViewport(int* x, int* y, int* width, int* height);
REC_API void RecGameCameraSetType(int type);
REC_API void RecGameCameraSetFov(float degrees);
REC_API void RecGameCameraSet(float x, float y, float z, int mode);
REC_API void RecGameCameraSetNearFarPlane(float nearPlane, float farPlane);
REC_API VyrProcedure3D* RecSimple3DProcedureObjCreate(void* a1, int a2, int a3, int a4, int a5);
REC_API VyrTexture* RecTexture3DCreate(const char* path);
REC_API VyrBitmap* RecMyBitmapCreate(const char* path);
REC_API VyrBitmap* RecMyBitmapCreateEmpty(int width, int height);
REC_API void RecShowStringEx(void);
REC_API void RecClearBuffer(int a1, int a2, int a3, int a4);
REC_API int RecPakFOpen(const char* path, VyrPakHandle* handle);
REC_API void RecPakFClose(VyrPakHandle handle);
REC_API void RecPAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle);
REC_API void RecPakFSeek(VyrPakHandle handle, long offset, int origin);
REC_API long RecPakFTell(VyrPakHandle handle);

// ---- the video module ----
REC_API VyrVideoDecoder* RecVideoInstance(void);
REC_API void RecVideoInstanceDestroy(void);

// The video instance's script. By default every path opens, the readiness
// query answers whether a video is open, and every frame is available and
// filled, 0 x 0 in size. RecReset puts all of it back.
//
// Open of `path` (exactly as the instance receives it; "*" for all) answers
// false while `refuse` is set; a refused open leaves the open video as it was.
REC_API void RecVideoRefuseOpen(const char* path, int refuse);
// The readiness query (slot 18): 0 or 1 answers that always; -1 follows
// whether a video is open.
REC_API void RecVideoSetReadiness(int answer);
// SkipFrame (slot 13) answers `skip`; LockFrame (slot 14) answers a frame
// only while `available` is set.
REC_API void RecVideoSetFrames(int skip, int available);
// The frame's GetData answers `filled` with `width` x `height`, and a pixel
// pointer unless `nullPixels` is set.
REC_API void RecVideoSetFrame(int filled, int width, int height, int nullPixels);

}  // extern "C"
