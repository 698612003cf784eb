/*
 * MovaRender: the functions a host calls.
 *
 * Every function runs on the host's game-loop thread; none is reentrant and
 * none starts a thread or takes a lock. A bool result is one byte.
 *
 * Frame loop:
 *   MovaMainInit(videoFolder1, videoFolder2);   once
 *   MovaPlayFile("data\\ui\\intro.xml");         whenever a composition is to be shown
 *   each frame:
 *     MovaMainLoop();      loads pending requests, prepares host objects, advances the clock
 *     MovaMainRender();    inside the host's scene rendering
 *   MovaDestory();       before the library is unloaded
 */
#ifndef MOVA_RENDER_H
#define MOVA_RENDER_H

#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(_WIN32) && defined(MOVA_BUILDING_LIBRARY)
/* The definition file gives the export names; marking the definitions too
   keeps a link that optimises the whole library from dropping them as
   called by nothing. */
#define MOVA_API __declspec(dllexport)
#elif defined(_WIN32)
#define MOVA_API
#elif defined(MOVA_BUILDING_LIBRARY)
#define MOVA_API __attribute__((visibility("default")))
#else
#define MOVA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Binds the host engine on the first call and stores the two video folders
   (either may be null). False when the host engine could not be bound. */
MOVA_API bool MovaMainInit(const char* videoFolder1, const char* videoFolder2);

/* Names the composition to load at the next MovaMainLoop. */
MOVA_API void MovaPlayFile(const char* fileName);

/* One frame of work; false while nothing plays (no composition, or host
   objects still missing). */
MOVA_API bool MovaMainLoop(void);

/* Draws the composition through the host; nothing without a composition. */
MOVA_API void MovaMainRender(void);

/* Requests, carried out by the next MovaMainLoop. */
MOVA_API void MovaRestart(void);
MOVA_API void MovaReload(void);

/* Unloads at once. MovaDestory is the same function under a second name. */
MOVA_API void MovaUnLoad(void);
MOVA_API void MovaDestory(void);

/* "MovaRenderDll 1.02", static. */
MOVA_API const char* MovaGerVersion(void);

/* True without a composition, or once the composition time reached its end. */
MOVA_API bool MovaIsPlayFinished(void);

/* Pauses at `time` seconds (0 when not positive), or resumes. */
MOVA_API void MovaSetPause(bool pause, float time);

/* Stored, never called. */
MOVA_API void MovaSetCallBack(void* callback);

/* Nothing to do: the library holds no device resources. */
MOVA_API void MovaOnResetDevice(void);

#ifdef __cplusplus
}
#endif

#endif
