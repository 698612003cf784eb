/*
 * Connects library code to the recorder without loading a module. The host table is filled
 * directly with recorder functions, while the video module goes through the binding code with a
 * fake loader and symbol finder. The calls made then come back as lists of strings for tests to
 * compare.
 */
#include "recording_api.h"

#include <cstring>
#include <string_view>

#include "recorder.h"

namespace mova::test {

HostApi RecordingHostApi() {
    HostApi a;
    // Set by hand, since the table is filled here without any lookup.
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

namespace {

int g_recordingVideoModule = 0;   // its address is the module's handle

// The name must match exactly, case included; null or any other name gets a null handle, as a
// failed load would.
platform::ModuleHandle LoadRecordingVideo(const char* dllName) {
    return dllName && std::string_view(dllName) == "VyrVideo.dll" ? &g_recordingVideoModule : nullptr;
}

void* FindRecordingVideoSymbol(platform::ModuleHandle module, const char* name) {
    // Only the handle given out by LoadRecordingVideo is accepted, so a lookup on another module
    // finds nothing.
    if (module != &g_recordingVideoModule || !name) return nullptr;
    std::string_view n = name;
    if (n == "VyrVideoInstance") return SymbolOf(&RecVideoInstance);
    if (n == "VyrVideoInstanceDestroy") return SymbolOf(&RecVideoInstanceDestroy);
    return nullptr;
}

}  // namespace

VideoModuleLookup RecordingVideoLookup() {
    VideoModuleLookup lookup;
    lookup.LoadModule = LoadRecordingVideo;
    lookup.FindSymbol = FindRecordingVideoSymbol;
    return lookup;
}

VideoPlayer ReadyRecordingVideoPlayer() {
    VideoPlayer player;
    BindVideoModule(player.module, RecordingVideoLookup());
    player.bReady = true;
    // Must follow the binding, so that a test's first recorded call is its own.
    RecClearCalls();
    return player;
}

std::vector<std::string> RecordedCalls() {
    std::vector<std::string> calls;
    // Each entry is copied into its own string, so the list can be kept across a later
    // RecClearCalls.
    for (int i = 0; i < RecCallCount(); ++i) calls.emplace_back(RecCall(i));
    return calls;
}

std::vector<std::string> RecordedCalls(const std::string& text) {
    std::vector<std::string> calls;
    for (int i = 0; i < RecCallCount(); ++i) {
        std::string call = RecCall(i);
        // Matches the text anywhere in the call, arguments and results included; an empty text
        // matches every call.
        if (call.find(text) != std::string::npos) calls.push_back(call);
    }
    return calls;
}

}  // namespace mova::test
