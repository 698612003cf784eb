// The engine's entry points as the library calls them: each one recorded,
// creates that can be told to fail, packed files on disk or in memory.
#include "recorder_state.h"

using namespace mova::recording;

extern "C" {

// Plays the engine's entry points, recording their arguments and, where there is one, the answer.
// A create call first asks CreateFails, then has its object made and stored in State, records the
// line and lets During run the test's callback. The packed-file calls turn a handle into its
// OpenFile through FileOf; an unknown handle is recorded as "?" and reads or moves nothing. Files
// marked hostile at their opening have their reads, sizes and positions altered by the settings in
// State.
void RecChangeViewportResolution(int x, int y, int width, int height, int flags) {
    RECORD(Format("Vyr_ChangeViewportResolution(%d, %d, %d, %d, %d)", x, y, width, height, flags));
}
void RecGameCameraSaveCurrent(void) { RECORD("Vyr_GameCameraSaveCurrent()"); }
void RecGameCameraRestoreLastSave(void) { RECORD("Vyr_GameCameraRestoreLastSave()"); }
void RecSaveLogicViewport(void) { RECORD("Vyr_SaveLogicViewport()"); }

VyrTruth RecGetLogicViewport(int* x, int* y, int* width, int* height) {
    State& s = St();
    // On a false answer the caller's variables are left untouched, though the recorded line still
    // shows the kept viewport.
    if (s.viewportAnswer) {
        if (x) *x = s.viewport[0];
        if (y) *y = s.viewport[1];
        if (width) *width = s.viewport[2];
        if (height) *height = s.viewport[3];
    }
    RECORD(Format("Vyr_GetLogicViewport() -> %d (%d, %d, %d, %d)", s.viewportAnswer ? 1 : 0,
                  s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]));
    return Truth(s.viewportAnswer != 0);
}

void RecGameCameraSetType(int type) { RECORD(Format("Vyr_GameCameraSetType(%d)", type)); }
// Floats go through Num rather than a printf conversion, whose decimal point would follow the
// host's locale.
void RecGameCameraSetFov(float degrees) { RECORD("Vyr_GameCameraSetFov(" + Num(degrees) + ")"); }
void RecGameCameraSet(float x, float y, float z, int mode) {
    RECORD("Vyr_GameCameraSet(" + Num(x) + ", " + Num(y) + ", " + Num(z) + Format(", %d)", mode));
}
void RecGameCameraSetNearFarPlane(float nearPlane, float farPlane) {
    RECORD("Vyr_GameCameraSetNearFarPlane(" + Num(nearPlane) + ", " + Num(farPlane) + ")");
}

VyrProcedure3D* RecSimple3DProcedureObjCreate(void* a1, int a2, int a3, int a4, int a5) {
    std::string call = Format("Vyr_Simple3DProcedureObjCreate(%s, %d, %d, %d, %d)",
                              a1 ? "ptr" : "null", a2, a3, a4, a5);
    // Ask this exactly once per create call: it counts down the n-th failure and draws from the
    // random generator.
    if (CreateFails("Vyr_Simple3DProcedureObjCreate")) {
        RECORD(call + " -> null");
        return nullptr;
    }
    State& s = St();
    auto quad = std::make_unique<RecordedQuad>();
    // The serial is shared by all objects and files, so the numbers show the order of creation
    // across kinds: bitmap#1 may be followed by quad#2.
    quad->name = "quad#" + std::to_string(++s.serial);
    ++s.created[2];
    s.quads.push_back(std::move(quad));
    RECORD(call + " -> " + s.quads.back()->name);
    During("Vyr_Simple3DProcedureObjCreate");
    return s.quads.back().get();
}

VyrTexture* RecTexture3DCreate(const char* path) {
    std::string call = "Vyr_Texture3DCreate(" + Quote(path) + ")";
    if (CreateFails("Vyr_Texture3DCreate")) {
        RECORD(call + " -> null");
        return nullptr;
    }
    // The image's size, as for a bitmap: 0 x 0 shows a file that is not there.
    int width = 0, height = 0;
    // ImageSize runs first, as an argument, and fills width and height. A file that cannot be
    // opened still yields a texture, shown as 0x0, unless missing files are to answer null. The
    // size goes into the line only; the texture does not keep it.
    if (AnswersMissing(path, ImageSize(path, width, height), call)) return nullptr;
    RecordedTexture* texture = NewTexture(false);
    RECORD(call + " -> " + texture->name + Format(" %dx%d", width, height));
    During("Vyr_Texture3DCreate");
    return texture;
}

VyrBitmap* RecMyBitmapCreate(const char* path) {
    std::string call = "Vyr_MyBitmapCreate(" + Quote(path) + ")";
    if (CreateFails("Vyr_MyBitmapCreate")) {
        RECORD(call + " -> null");
        return nullptr;
    }
    int width = 0, height = 0;
    if (AnswersMissing(path, ImageSize(path, width, height), call)) return nullptr;
    // The pointer is taken before During runs, so a bitmap created by the callback does not change
    // which one is returned.
    RecordedBitmap* bitmap = NewBitmap(width, height);
    RECORD(call + " -> " + bitmap->name + Format(" %dx%d", width, height));
    During("Vyr_MyBitmapCreate");
    return bitmap;
}

VyrBitmap* RecMyBitmapCreateEmpty(int width, int height) {
    std::string call = Format("Vyr_MyBitmapCreateEmpty(%d, %d)", width, height);
    if (CreateFails("Vyr_MyBitmapCreateEmpty")) {
        RECORD(call + " -> null");
        return nullptr;
    }
    // No file is involved, so the missing-file setting has no part here, and the size is kept as
    // given, even if zero or negative.
    RecordedBitmap* bitmap = NewBitmap(width, height);
    RECORD(call + " -> " + bitmap->name);
    During("Vyr_MyBitmapCreateEmpty");
    return bitmap;
}

void RecShowStringEx(void) { RECORD("Vyr_ShowStringEx()"); }

void RecClearBuffer(int a1, int a2, int a3, int a4) {
    RECORD(Format("Vyr_ClearBuffer(%d, %d, %d, %d)", a1, a2, a3, a4));
}

int RecPakFOpen(const char* path, VyrPakHandle* handle) {
    State& s = St();
    std::string* memory = nullptr;
    if (path) {
        // Memory files are looked up by the path exactly as received, before the slashes are
        // changed, so "a\b" and "a/b" are different entries here though they name the same file on
        // disk.
        auto found = s.memoryFiles.find(path);
        if (found != s.memoryFiles.end()) memory = &found->second;
    }
    std::string name = path ? path : "";
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    std::FILE* file = memory || name.empty() ? nullptr : std::fopen(name.c_str(), "rb");
    if (!file && !memory) {
        if (handle) *handle = nullptr;
        // A nonzero answer means failure and 0 success; the handle is set to null as well.
        RecordFileCall("Vyr_PakFOpen(" + Quote(path) + ") -> 1");
        return 1;
    }
    auto open = std::make_unique<OpenFile>();
    open->name = "file#" + std::to_string(++s.serial);
    open->file = file;
    open->path = name;
    // Decided once, at the open, on the path with forward slashes, so a suffix holding a backslash
    // matches nothing.
    open->hostile = name.ends_with(s.hostileSuffix);
    open->memory = memory;
    s.files.push_back(std::move(open));
    if (handle) *handle = s.files.back().get();
    RecordFileCall("Vyr_PakFOpen(" + Quote(path) + ") -> 0 " + s.files.back()->name);
    return 0;
}

void RecPakFClose(VyrPakHandle handle) {
    OpenFile* f = FileOf(handle);
    RecordFileCall("Vyr_PakFClose(" + (f ? f->name : std::string("?")) + ")");
    // The OpenFile itself stays in State: later calls with this handle still find its name, but no
    // file or bytes to work on. Clearing the pointer also keeps a second close from closing the
    // FILE twice.
    if (f && f->file) {
        std::fclose(f->file);
        f->file = nullptr;
    }
    if (f) f->memory = nullptr;
}

void RecPAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    OpenFile* f = FileOf(handle);
    RecordFileCall("Vyr_PAKFRead(" + (f ? f->name : std::string("?")) +
                   Format(", %zu, %zu)", size, count));
    // Must come before `read` is set below, which limits the change to the first read of each
    // open. A caller that measured the file by seek and tell now holds an outdated size.
    if (f && f->hostile && !f->read && St().sizeChange != 0) ChangeSize(*f, St().sizeChange);
    if (f) {
        f->read = true;
        f->soughtEnd = false;
    }
    // The division catches a product that would wrap: size 2 with count SIZE_MAX would come out as
    // SIZE_MAX - 1.
    if (!f || !buffer || size == 0 || count > SIZE_MAX / size) return During("Vyr_PAKFRead");
    const size_t wanted = size * count;
    size_t delivered = 0;
    // An element size of 1 makes fread count bytes, so a partial element at the end is included in
    // `delivered`.
    if (f->file) delivered = std::fread(buffer, 1, f->hostile ? ReadLimit(wanted) : wanted, f->file);
    if (f->memory) delivered = MemoryRead(*f, buffer, size, count);
    // What a short read leaves in the rest of the buffer is indeterminate; a
    // hostile host makes it plain.
    if (delivered < wanted && FilesHostile(*f)) {
        std::memset(static_cast<char*>(buffer) + delivered, '9', wanted - delivered);
    }
    During("Vyr_PAKFRead");
}

void RecPakFSeek(VyrPakHandle handle, long offset, int origin) {
    OpenFile* f = FileOf(handle);
    RecordFileCall("Vyr_PakFSeek(" + (f ? f->name : std::string("?")) +
                   Format(", %ld, %d)", offset, origin));
    if (f && f->file) std::fseek(f->file, offset, origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET);
    if (f && f->memory) MemorySeek(*f, offset, origin);
    // The offset does not matter, and a tell leaves the mark standing; a read or a seek from
    // another origin clears it.
    if (f) f->soughtEnd = origin == 2;
}

long RecPakFTell(VyrPakHandle handle) {
    OpenFile* f = FileOf(handle);
    long position = f && f->file ? std::ftell(f->file) : -1;
    if (f && f->memory) position = static_cast<long>(f->position);
    // With a bias of 5 at the end only, a 100-byte file tells 105 after a seek to its end but 0
    // after a seek to its start. The line below records the biased value, as the caller gets it.
    if (f && f->hostile && (!St().tellBiasAtEndOnly || f->soughtEnd)) position = Biased(position, St().tellBias);
    RecordFileCall("Vyr_PakFTell(" + (f ? f->name : std::string("?")) + Format(") -> %ld", position));
    return position;
}

}  // extern "C"
