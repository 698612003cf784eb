#include "recording_api.h"

#include "recorder.h"

namespace mova::test {

HostApi RecordingHostApi() {
    HostApi a;
    a.bBound = true;
    a.ChangeViewportResolution = RecChangeViewportResolution;
    a.GameCameraSaveCurrent = RecGameCameraSaveCurrent;
    a.GameCameraRestoreLastSave = RecGameCameraRestoreLastSave;
    a.SaveLogicViewport = RecSaveLogicViewport;
    a.GetLogicViewport = RecGetLogicViewport;
    a.GameCameraSetType = RecGameCameraSetType;
    a.GameCameraSetFov = RecGameCameraSetFov;
    a.GameCameraSet = RecGameCameraSet;
    a.GameCameraSetNearFarPlane = RecGameCameraSetNearFarPlane;
    a.Simple3DProcedureObjCreate = RecSimple3DProcedureObjCreate;
    a.Texture3DCreate = RecTexture3DCreate;
    a.MyBitmapCreate = RecMyBitmapCreate;
    a.MyBitmapCreateEmpty = RecMyBitmapCreateEmpty;
    a.ShowStringEx = RecShowStringEx;
    a.ClearBuffer = RecClearBuffer;
    a.PakFOpen = RecPakFOpen;
    a.PakFClose = RecPakFClose;
    a.PAKFRead = RecPAKFRead;
    a.PakFSeek = RecPakFSeek;
    a.PakFTell = RecPakFTell;
    return a;
}

}  // namespace mova::test
