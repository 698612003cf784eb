/*
 * Looks up the host's modules and functions through the supplied ModuleLookup and gathers them in
 * a local table. The caller's table is overwritten only after every lookup has succeeded, so a
 * failed bind leaves it exactly as it was.
 */
#include "session/binding.h"

#include <cstring>

#include "log/log.h"

namespace mova {
namespace {

// Handles are logged as the 32-bit values the log has always shown.
unsigned HandleText(const void* handle) {
    // On a 64-bit build the upper half is dropped, so 0x7FF812340000 is logged as 12340000. The
    // result is for display only and cannot be turned back into a handle.
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle));
}

// The function type is deduced from the member passed as `out`, and nothing checks it against the
// symbol found, so each name must be paired with the member of the right signature. A missing
// symbol leaves `out` untouched.
template <typename Fn>
bool Resolve(const ModuleLookup& lookup, void* module, const char* name, Fn& out) {
    void* symbol = lookup.FindSymbol(module, name);
    if (!symbol) return false;
    static_assert(sizeof(Fn) == sizeof(symbol));
    // The bytes are copied because standard C++ does not guarantee a cast from an object pointer
    // to a function pointer; the assertion above ensures that both have the same size.
    std::memcpy(&out, &symbol, sizeof(out));
    return true;
}

// The chain stops at the first name not found, leaving later members unresolved.
// Simple3DProcedureObjCreate is looked up in hFiguro, the others in hPictor. The caller checks the
// handles for null first.
bool ResolveEntryPoints(HostApi& a, const ModuleLookup& l) {
    void* p = a.hPictor;
    return Resolve(l, p, "Vyr_ChangeViewportResolution", a.ChangeViewportResolution) &&
           Resolve(l, p, "Vyr_GameCameraSaveCurrent", a.GameCameraSaveCurrent) &&
           Resolve(l, p, "Vyr_GameCameraRestoreLastSave", a.GameCameraRestoreLastSave) &&
           Resolve(l, p, "Vyr_SaveLogicViewport", a.SaveLogicViewport) &&
           Resolve(l, p, "Vyr_GetLogicViewport", a.GetLogicViewport) &&
           Resolve(l, p, "Vyr_GameCameraSetType", a.GameCameraSetType) &&
           Resolve(l, p, "Vyr_GameCameraSetFov", a.GameCameraSetFov) &&
           Resolve(l, p, "Vyr_GameCameraSet", a.GameCameraSet) &&
           Resolve(l, p, "Vyr_GameCameraSetNearFarPlane", a.GameCameraSetNearFarPlane) &&
           Resolve(l, a.hFiguro, "Vyr_Simple3DProcedureObjCreate", a.Simple3DProcedureObjCreate) &&
           Resolve(l, p, "Vyr_Texture3DCreate", a.Texture3DCreate) &&
           Resolve(l, p, "Vyr_MyBitmapCreate", a.MyBitmapCreate) &&
           Resolve(l, p, "Vyr_MyBitmapCreateEmpty", a.MyBitmapCreateEmpty) &&
           Resolve(l, p, "Vyr_ShowStringEx", a.ShowStringEx) &&
           Resolve(l, p, "Vyr_ClearBuffer", a.ClearBuffer) &&
           Resolve(l, p, "Vyr_PakFOpen", a.PakFOpen) &&
           Resolve(l, p, "Vyr_PakFClose", a.PakFClose) &&
           Resolve(l, p, "Vyr_PAKFRead", a.PAKFRead) &&
           Resolve(l, p, "Vyr_PakFSeek", a.PakFSeek) &&
           Resolve(l, p, "Vyr_PakFTell", a.PakFTell);
}

}  // namespace

bool BindHostEngine(HostApi& api, const ModuleLookup& lookup) {
    HostApi bound;
    bound.hPictor = lookup.FindLoadedModule("Pictor.dll");
    bound.hFiguro = lookup.FindLoadedModule("Figuro.dll");
    bound.hTessera = lookup.FindLoadedModule("Tessera.dll");
    // Read before anything else can overwrite it: the log itself opens files.
    const uint32_t lastError = lookup.LastSystemError();
    Log("get vyr module:%x %x %x", HandleText(bound.hPictor), HandleText(bound.hFiguro),
        HandleText(bound.hTessera));

    // One missing module is enough to fail, including hTessera, from which no function is resolved
    // here.
    if (!bound.hPictor || !bound.hFiguro || !bound.hTessera) {
        Log("Get vyr dll failed(%d):process id:%d, get vyr module:%x %x %x ",
            static_cast<int>(lastError), static_cast<int>(lookup.CurrentProcessId()),
            HandleText(bound.hPictor), HandleText(bound.hFiguro), HandleText(bound.hTessera));
        return false;
    }
    if (!ResolveEntryPoints(bound, lookup)) {
        Log("Get vyr function failed!");
        return false;
    }
    // Marked before the copy, so the caller receives the flag together with the complete set of
    // pointers.
    bound.bBound = true;
    api = bound;
    return true;
}

}  // namespace mova
