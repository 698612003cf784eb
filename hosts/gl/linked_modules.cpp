// The GL host's engine modules in a page, registered by name: pictor.cpp,
// figuro.cpp and tessera.cpp are linked into the page's WebAssembly module,
// and the library finds them as it finds loaded modules elsewhere.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include "gl_host.h"

#include <mova/linked_modules.h>

extern "C" int TesseraGlModule(void);

namespace {

template <typename Fn>
MovaLinkedSymbol Symbol(const char* name, Fn* fn) {
    return MovaLinkedSymbol{name, reinterpret_cast<void (*)(void)>(fn)};
}

#define MOVA_SYMBOL(name) Symbol(#name, &name)

const MovaLinkedSymbol kPictor[] = {
    MOVA_SYMBOL(Vyr_ChangeViewportResolution), MOVA_SYMBOL(Vyr_GameCameraSaveCurrent),
    MOVA_SYMBOL(Vyr_GameCameraRestoreLastSave), MOVA_SYMBOL(Vyr_SaveLogicViewport),
    MOVA_SYMBOL(Vyr_GetLogicViewport),         MOVA_SYMBOL(Vyr_GameCameraSetType),
    MOVA_SYMBOL(Vyr_GameCameraSetFov),         MOVA_SYMBOL(Vyr_GameCameraSet),
    MOVA_SYMBOL(Vyr_GameCameraSetNearFarPlane), MOVA_SYMBOL(Vyr_Texture3DCreate),
    MOVA_SYMBOL(Vyr_MyBitmapCreate),           MOVA_SYMBOL(Vyr_MyBitmapCreateEmpty),
    MOVA_SYMBOL(Vyr_ShowStringEx),             MOVA_SYMBOL(Vyr_ClearBuffer),
    MOVA_SYMBOL(Vyr_PakFOpen),                 MOVA_SYMBOL(Vyr_PakFClose),
    MOVA_SYMBOL(Vyr_PAKFRead),                 MOVA_SYMBOL(Vyr_PakFSeek),
    MOVA_SYMBOL(Vyr_PakFTell),
};

const MovaLinkedSymbol kFiguro[] = {MOVA_SYMBOL(Vyr_Simple3DProcedureObjCreate)};

const MovaLinkedSymbol kTessera[] = {MOVA_SYMBOL(TesseraGlModule)};

#undef MOVA_SYMBOL

}  // namespace

extern "C" GL_HOST_API void GlHostRegisterEngineModules(void) {
    MovaRegisterLinkedModule("Pictor.dll", kPictor, sizeof(kPictor) / sizeof(kPictor[0]));
    MovaRegisterLinkedModule("Figuro.dll", kFiguro, sizeof(kFiguro) / sizeof(kFiguro[0]));
    MovaRegisterLinkedModule("Tessera.dll", kTessera, sizeof(kTessera) / sizeof(kTessera[0]));
}
