/*
 * Puts the recorder in the engine's place for the length of one fuzz input, and aborts if that
 * input leaves host objects alive or faults counted. BeginInput comes first, since its reset
 * forgets stored files along with everything else the recorder holds; EndInput closes the input.
 * Sessions reach the recording host either directly, through BindRecordingHost, or by name,
 * through the lookup functions that RecordingModules hands to MovaMainInit. The other functions
 * turn input bytes into recorder settings and packed files.
 */
#include "fuzz_support.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "recorder.h"
#include "recording_api.h"
#include "video/video_binding.h"
#include "video/video_player.h"

namespace mova::fuzz {
namespace {

using test::SymbolOf;

int gModule = 0;   // its address is the handle of every recording module

platform::ModuleHandle FindRecordingModule(const char* dllName) {
    if (!dllName) return nullptr;
    std::string_view name = dllName;
    bool engine = name == "Pictor.dll" || name == "Figuro.dll" || name == "Tessera.dll";
    return engine ? &gModule : nullptr;
}

platform::ModuleHandle FindNoModule(const char*) { return nullptr; }

void* FindRecordingSymbol(platform::ModuleHandle module, const char* name) {
    // Handles are compared by address alone, so the null that FindNoModule returns resolves no
    // symbol. Both statics are built on the first call that gets this far, `host` before the table
    // that reads its pointers.
    if (module != &gModule || !name) return nullptr;
    static const HostApi host = test::RecordingHostApi();
    static const struct {
        const char* name;
        void* symbol;
    } kSymbols[] = {
        {"Vyr_ChangeViewportResolution", SymbolOf(host.ChangeViewportResolution)},
        {"Vyr_GameCameraSaveCurrent", SymbolOf(host.GameCameraSaveCurrent)},
        {"Vyr_GameCameraRestoreLastSave", SymbolOf(host.GameCameraRestoreLastSave)},
        {"Vyr_SaveLogicViewport", SymbolOf(host.SaveLogicViewport)},
        {"Vyr_GetLogicViewport", SymbolOf(host.GetLogicViewport)},
        {"Vyr_GameCameraSetType", SymbolOf(host.GameCameraSetType)},
        {"Vyr_GameCameraSetFov", SymbolOf(host.GameCameraSetFov)},
        {"Vyr_GameCameraSet", SymbolOf(host.GameCameraSet)},
        {"Vyr_GameCameraSetNearFarPlane", SymbolOf(host.GameCameraSetNearFarPlane)},
        {"Vyr_Simple3DProcedureObjCreate", SymbolOf(host.Simple3DProcedureObjCreate)},
        {"Vyr_Texture3DCreate", SymbolOf(host.Texture3DCreate)},
        {"Vyr_MyBitmapCreate", SymbolOf(host.MyBitmapCreate)},
        {"Vyr_MyBitmapCreateEmpty", SymbolOf(host.MyBitmapCreateEmpty)},
        {"Vyr_ShowStringEx", SymbolOf(host.ShowStringEx)},
        {"Vyr_ClearBuffer", SymbolOf(host.ClearBuffer)},
        {"Vyr_PakFOpen", SymbolOf(host.PakFOpen)},
        {"Vyr_PakFClose", SymbolOf(host.PakFClose)},
        {"Vyr_PAKFRead", SymbolOf(host.PAKFRead)},
        {"Vyr_PakFSeek", SymbolOf(host.PakFSeek)},
        {"Vyr_PakFTell", SymbolOf(host.PakFTell)},
    };
    for (const auto& entry : kSymbols) {
        if (std::strcmp(entry.name, name) == 0) return entry.symbol;
    }
    return nullptr;
}

uint32_t NoError() { return 0; }
uint32_t ProcessId() { return 1; }

}  // namespace

void BeginInput() {
    RecReset();
    RecSetRecordCalls(0);   // only the objects' counts are checked
    // The fresh player is assigned before the binding, because the assignment replaces
    // `player.module` as well.
    VideoPlayer& player = GetVideoPlayer();
    player = VideoPlayer();
    BindVideoModule(player.module, test::RecordingVideoLookup());
}

void EndInput() {
    // Checked before the reset, which would wipe the counts it reads.
    if (RecLive("*") != 0 || RecFaults() != 0) std::abort();
    // Whatever the input made is freed with it, so that libFuzzer's leak
    // check sees as many frees as allocations.
    RecReset();
    GetVideoPlayer() = VideoPlayer();
}

void BindRecordingHost(Session& s) {
    BindSessionToHost(s, test::RecordingHostApi());
}

ModuleLookup RecordingModules(bool present) {
    ModuleLookup lookup;
    lookup.FindLoadedModule = present ? FindRecordingModule : FindNoModule;
    lookup.FindSymbol = FindRecordingSymbol;
    lookup.LastSystemError = NoError;
    lookup.CurrentProcessId = ProcessId;
    return lookup;
}

// 0 lifts the limit (-1); otherwise steps of 9 from none: 1 gives 0, 2 gives 9, 255 gives 2286.
void SetReadLimit(uint8_t b) { RecSetReadLimit(b == 0 ? -1 : (b - 1) * 9L); }
// The low bit: the size alone is off, or every position.
void SetTellBias(uint8_t b) { RecSetTellBias(static_cast<int8_t>(b) / 2 * 37L, b & 1); }
// Read as a signed byte: 1 to 127 grow the file by up to 889 bytes, 128 to 255 shrink it by 896
// down to 7.
void SetSizeChange(uint8_t b) { RecSetSizeChange(static_cast<int8_t>(b) * 7L); }
void SetTrueByte(uint8_t b) { RecSetTrueByte(b); }
// A nonzero byte selects a rate of 10, 40, 70 or 100 by its low two bits, so 4 gives 10 and 7
// gives 100; 0 gives rate 0.
void SetCreateFailures(uint8_t b) { RecFailCreatesAtRandom(b, b == 0 ? 0 : b % 4 * 30 + 10); }

void SetHostileHost(const uint8_t* bytes) {
    SetReadLimit(bytes[0]);
    SetTellBias(bytes[1]);
    SetSizeChange(bytes[2]);
    SetTrueByte(bytes[3]);
    SetCreateFailures(bytes[4]);
}

void StoreDocument(const uint8_t* data, size_t size, const char* documentPath, const char* sideFilePath) {
    // For the five bytes a, b, 0, c, d the document is the first two and the side file the last
    // two. Later zero bytes stay in the side data, and a zero in last place stores an empty side
    // file. With size 0 `data` is not searched, so it may be null.
    const void* zero = size ? std::memchr(data, 0, size) : nullptr;
    size_t documentSize = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
    RecSetMemoryFile(documentPath, data, documentSize);
    if (zero) RecSetMemoryFile(sideFilePath, data + documentSize + 1, size - documentSize - 1);
}

}  // namespace mova::fuzz
