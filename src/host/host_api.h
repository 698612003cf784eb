// The host engine's entry points as the library holds them once bound.
#pragma once

#include <mova/host_interface.h>

namespace mova {

// Filled once by the first MovaMainInit; every pointer is set when `bBound`
// is, and none may be called otherwise.
struct HostApi {
    bool bBound = false;
    void* hPictor = nullptr;
    void* hFiguro = nullptr;
    void* hTessera = nullptr;

    VyrChangeViewportResolutionFn ChangeViewportResolution = nullptr;
    VyrGameCameraSaveCurrentFn GameCameraSaveCurrent = nullptr;
    VyrGameCameraRestoreLastSaveFn GameCameraRestoreLastSave = nullptr;
    VyrSaveLogicViewportFn SaveLogicViewport = nullptr;
    VyrGetLogicViewportFn GetLogicViewport = nullptr;
    VyrGameCameraSetTypeFn GameCameraSetType = nullptr;
    VyrGameCameraSetFovFn GameCameraSetFov = nullptr;
    VyrGameCameraSetFn GameCameraSet = nullptr;
    VyrGameCameraSetNearFarPlaneFn GameCameraSetNearFarPlane = nullptr;
    VyrSimple3DProcedureObjCreateFn Simple3DProcedureObjCreate = nullptr;
    VyrTexture3DCreateFn Texture3DCreate = nullptr;
    VyrMyBitmapCreateFn MyBitmapCreate = nullptr;
    VyrMyBitmapCreateEmptyFn MyBitmapCreateEmpty = nullptr;
    VyrShowStringExFn ShowStringEx = nullptr;
    VyrClearBufferFn ClearBuffer = nullptr;
    VyrPakFOpenFn PakFOpen = nullptr;
    VyrPakFCloseFn PakFClose = nullptr;
    VyrPAKFReadFn PAKFRead = nullptr;
    VyrPakFSeekFn PakFSeek = nullptr;
    VyrPakFTellFn PakFTell = nullptr;
};

}  // namespace mova
