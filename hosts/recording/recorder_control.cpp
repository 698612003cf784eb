// What a test tells the recording host and asks of it: reset, the kept calls,
// failing creates, memory files, hostile files, object counts, the viewport
// and the clock.
#include "recorder_state.h"

using namespace mova::recording;

extern "C" {

// Writes and reads the one process-wide State that the entry points and recorded objects consult:
// setters change how later calls answer, getters report what earlier calls left there. RecReset
// puts back the unscripted defaults and drops the recorded objects, so pointers and strings handed
// out before it must not be used after it. The clock keeps its time through a reset.
void RecReset(void) {
    State& s = St();
    for (auto& f : s.files) {
        // OpenFile holds a bare FILE pointer and closes nothing itself, so this must come before
        // files.clear() forgets it.
        if (f->file) std::fclose(f->file);
    }
    std::vector<std::string>().swap(s.calls);   // the storage too: a reset leaves nothing allocated behind
    s.recordCalls = true;
    s.recordFileCalls = true;
    s.missingFilesAnswerNull = false;
    s.missingFiles.clear();
    s.failing.clear();
    s.failNth = 0;
    s.failRandom = Lottery();
    s.memoryFiles.clear();
    s.bitmaps.clear();
    s.textures.clear();
    s.quads.clear();
    s.files.clear();
    // Names start again at #1, so the same calls after a reset give the same lines.
    s.serial = 0;
    for (int k = 0; k < 3; ++k) s.created[k] = s.releasedCount[k] = 0;
    s.faults = 0;
    s.readLimit = -1;
    s.tellBias = 0;
    s.tellBiasAtEndOnly = false;
    s.hostileSuffix.clear();
    s.sizeChange = 0;
    s.trueByte = 1;
    s.viewportAnswer = 1;
    s.viewport[0] = 0;
    s.viewport[1] = 0;
    s.viewport[2] = 1280;
    s.viewport[3] = 720;
    s.videoOpen.clear();
    s.videoScript = VideoScript();
    s.duringFn = nullptr;
    s.duringContext = nullptr;
}

int RecCallCount(void) { return static_cast<int>(St().calls.size()); }

// The pointer leads into the kept list: it holds only until another call is recorded or the list
// is cleared.
const char* RecCall(int index) {
    const auto& calls = St().calls;
    if (index < 0 || static_cast<size_t>(index) >= calls.size()) return "";
    return calls[static_cast<size_t>(index)].c_str();
}

void RecClearCalls(void) { St().calls.clear(); }

void RecSetRecordFileCalls(int on) { St().recordFileCalls = on != 0; }

void RecSetRecordCalls(int on) { St().recordCalls = on != 0; }

void RecSetMissingFilesAnswerNull(int on) { St().missingFilesAnswerNull = on != 0; }
int RecMissingFileCount(void) { return static_cast<int>(St().missingFiles.size()); }
const char* RecMissingFile(int index) {
    const State& s = St();
    if (index < 0 || index >= static_cast<int>(s.missingFiles.size())) return "";
    return s.missingFiles[static_cast<size_t>(index)].c_str();
}

void RecFailCreate(const char* entryPoint, int fail) {
    if (!entryPoint) return;
    auto& failing = St().failing;
    // Erasing first keeps at most one entry for a name, so a single call with `fail` 0 undoes any
    // number of earlier ones.
    std::erase(failing, std::string(entryPoint));
    if (fail) failing.emplace_back(entryPoint);
}

void RecFailNthCreate(int n) { St().failNth = n > 0 ? n : 0; }

void RecFailCreatesAtRandom(uint32_t seed, int percent) { St().failRandom.Start(seed, percent); }

void RecSetMemoryFile(const char* path, const void* bytes, size_t size) {
    if (!path) return;
    // The bytes are replaced inside the map entry, which a file already open on this path points
    // to, so that file reads the new ones. Null `bytes` leave an empty file that still opens.
    std::string& file = St().memoryFiles[path];
    file.assign(bytes ? static_cast<const char*>(bytes) : "", bytes ? size : 0);
}

int RecCreated(const char* kind) {
    return SumKinds(kind, [](int k) { return St().created[k]; });
}
int RecReleased(const char* kind) {
    return SumKinds(kind, [](int k) { return St().releasedCount[k]; });
}
int RecLive(const char* kind) {
    return SumKinds(kind, [](int k) { return St().created[k] - St().releasedCount[k]; });
}
int RecFaults(void) { return St().faults; }

void RecSetLogicViewport(int answer, int x, int y, int width, int height) {
    State& s = St();
    s.viewportAnswer = answer;
    s.viewport[0] = x;
    s.viewport[1] = y;
    s.viewport[2] = width;
    s.viewport[3] = height;
}

// Every negative limit is kept as -1, the value that means none; 0 remains a real limit.
void RecSetReadLimit(long limit) { St().readLimit = limit < 0 ? -1 : limit; }
void RecSetTellBias(long bias, int atEndOnly) {
    St().tellBias = bias;
    St().tellBiasAtEndOnly = atEndOnly != 0;
}
void RecSetSizeChange(long delta) { St().sizeChange = delta; }
void RecSetTrueByte(unsigned char value) { St().trueByte = value ? value : 1; }
void RecSetHostileFiles(const char* suffix) { St().hostileSuffix = suffix ? suffix : ""; }

void RecCallDuring(const char* call, void (*fn)(void*), void* context) {
    State& s = St();
    s.duringCall = call ? call : "";
    s.duringFn = call ? fn : nullptr;
    s.duringContext = context;
}

void RecSetTime(uint32_t milliseconds) { St().time = milliseconds; }
// Modulo 2^32, as the system tick counter wraps.
void RecAdvanceTime(uint32_t milliseconds) {
    // The sum is made in 64 bits and then cut to 32: 4294967290 plus 10 gives 4.
    St().time = static_cast<uint32_t>(uint64_t{St().time} + milliseconds);
}
uint32_t RecTime(void) { return St().time; }

}  // extern "C"
