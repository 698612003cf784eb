/*
 * MovaRender in a WebAssembly page: the engine modules and the video module.
 *
 * A page has no dynamic loading. The modules a game process would have
 * loaded are linked into the page's one WebAssembly module instead, and the
 * host registers each under the name the library looks for ("Pictor.dll",
 * "Figuro.dll", "Tessera.dll", "VyrVideo.dll") with its exported names,
 * before the first MovaMainInit. The library then finds them exactly as it
 * finds loaded modules elsewhere; a name that was not registered is a module
 * that is not loaded. Only the web build has this function.
 */
#ifndef MOVA_LINKED_MODULES_H
#define MOVA_LINKED_MODULES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MovaLinkedSymbol {
    const char* name;
    void (*address)(void); /* the entry point, cast to this type */
} MovaLinkedSymbol;

/* Registers (or replaces) the module `dllName`; the names and the array must
   stay valid for the life of the page. */
void MovaRegisterLinkedModule(const char* dllName, const MovaLinkedSymbol* symbols, size_t count);

#ifdef __cplusplus
}
#endif

#endif
