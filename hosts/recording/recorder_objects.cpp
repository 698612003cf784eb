// The recorded objects and the process-wide state: what is created, released,
// failed and read.
#include "recorder_state.h"

#include <algorithm>

namespace mova::recording {

// Holds the process-wide State and the workings of the objects it owns. Creation names an object
// from the shared serial, counts it and stores it in State; Release only marks it, so a later call
// still reaches live memory and can be recorded as a fault. The remaining helpers decide which
// creates fail, read image sizes, and carry out the reads, seeks and size changes of packed files.
State& St() {
    static State state;
    return state;
}

void Record(std::string line) { St().calls.push_back(std::move(line)); }

void During(const char* call) {
    State& s = St();
    // Without inDuring, a callback set for "bitmap.Draw" that itself draws a bitmap would call
    // itself without end.
    if (!s.duringFn || s.inDuring || s.duringCall != call) return;
    s.inDuring = true;
    s.duringFn(s.duringContext);
    s.inDuring = false;
}

bool Recording() { return St().recordCalls; }

void Fault(const Object& o, const char* slot) {
    // Counted apart from the line, so faults add up even while recording is off.
    ++St().faults;
    RECORD("FAULT: " + o.name + "." + slot + " after release");
}

int KindIndex(const char* kind) {
    if (std::strcmp(kind, "bitmap") == 0) return 0;
    if (std::strcmp(kind, "texture") == 0) return 1;
    if (std::strcmp(kind, "quad") == 0) return 2;
    return -1;
}

void MarkReleased(Object& o, int kind) {
    // A second release adds a fault but no release, so the live count does not drop twice for one
    // object.
    if (o.released) {
        Fault(o, "Release");
        return;
    }
    o.released = true;
    ++St().releasedCount[kind];
}

void RecordedTexture::Release() {
    RECORD(name + ".Release()");
    if (ownedByBitmap) {
        ++St().faults;
        RECORD("FAULT: " + name + " belongs to its bitmap");
    }
    MarkReleased(*this, 1);
}

void RecordedBitmap::Release() {
    RECORD(name + ".Release()");
    MarkReleased(*this, 0);
    // Marked directly, not through MarkReleased: a bitmap's own texture was never counted as
    // created, so it must not count as released here.
    if (texture && !texture->released) texture->released = true;
}

RecordedTexture* NewTexture(bool ownedByBitmap) {
    State& s = St();
    auto texture = std::make_unique<RecordedTexture>();
    texture->name = "texture#" + std::to_string(++s.serial);
    texture->ownedByBitmap = ownedByBitmap;
    if (!ownedByBitmap) ++s.created[1];
    s.textures.push_back(std::move(texture));
    return s.textures.back().get();
}

VyrTexture* RecordedBitmap::GetTexture() {
    if (released) Fault(*this, "GetTexture");
    // Made at the first request and kept, so later calls answer the same texture and use up no
    // serial number.
    if (!texture) texture = NewTexture(true);
    RECORD(name + ".GetTexture() -> " + texture->name);
    return texture;
}

void RecordedQuad::Release() {
    RECORD(name + ".Release()");
    MarkReleased(*this, 2);
}

void RecordedQuad::SetTexture(VyrTexture* texture) {
    if (released) Fault(*this, "SetTexture");
    // The cast requires a texture made by this host, or null.
    const auto* t = static_cast<RecordedTexture*>(texture);
    RECORD(name + ".SetTexture(" + (t ? t->name : std::string("null")) + ")");
}

bool CreateFails(const char* entryPoint) {
    State& s = St();
    bool fail = false;
    // Neither this nor the draw below returns early, so both advance at every create call,
    // whatever the other decides. With 3 set, two calls count down to 1 and pass, the third
    // reaches 0 and fails, and 0 then leaves it off.
    if (s.failNth > 0 && --s.failNth == 0) fail = true;
    if (s.failRandom.Draw()) fail = true;
    for (const std::string& name : s.failing) {
        if (name == "*" || name == entryPoint) fail = true;
    }
    return fail;
}

bool ImageSize(const char* path, int& width, int& height) {
    width = height = 0;
    std::string name = path ? path : "";
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    // Looks on disk only; memory files serve the packed-file calls.
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    unsigned char header[24];
    if (std::fread(header, 1, sizeof(header), f) == sizeof(header) &&
        std::memcmp(header + 1, "PNG", 3) == 0) {
        // A PNG file holds its width at byte 16 and its height at byte 20, highest byte first: 0,
        // 0, 5, 0 is 1280.
        width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
        height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    }
    std::fclose(f);
    return true;
}

bool AnswersMissing(const char* path, bool opened, const std::string& call) {
    State& s = St();
    if (opened || !s.missingFilesAnswerNull) return false;
    const std::string name = path ? path : "";
    if (std::find(s.missingFiles.begin(), s.missingFiles.end(), name) == s.missingFiles.end()) {
        s.missingFiles.push_back(name);
    }
    RECORD(call + " -> null (no such file)");
    return true;
}

RecordedBitmap* NewBitmap(int width, int height) {
    State& s = St();
    auto bitmap = std::make_unique<RecordedBitmap>();
    bitmap->name = "bitmap#" + std::to_string(++s.serial);
    bitmap->width = width;
    bitmap->height = height;
    ++s.created[0];
    s.bitmaps.push_back(std::move(bitmap));
    return s.bitmaps.back().get();
}

OpenFile* FileOf(VyrPakHandle handle) {
    for (auto& f : St().files) {
        // Compares addresses without following the handle, so a null or unknown one simply finds
        // nothing.
        if (f.get() == handle) return f.get();
    }
    return nullptr;
}

void RecordFileCall(const std::string& line) {
    if (St().recordFileCalls) RECORD(line);
}

VyrTruth Truth(bool value) { return value ? St().trueByte : 0; }

long Biased(long position, long bias) {
    // The room left is compared before adding, as a signed overflow would be undefined: LONG_MAX -
    // 3 with a bias of 5 gives LONG_MAX.
    if (bias > 0 && position > LONG_MAX - bias) return LONG_MAX;
    if (bias < 0 && position < LONG_MIN - bias) return LONG_MIN;
    return position + bias;
}

size_t ReadLimit(size_t wanted) {
    long limit = St().readLimit;
    return limit >= 0 && static_cast<unsigned long>(limit) < wanted ? static_cast<size_t>(limit) : wanted;
}

namespace {

// The file that another program cuts short or writes on between the size
// query and the read.
void ChangeSize(std::string& file, long delta) {
    if (delta < 0) {
        // Adding 1 before negating keeps LONG_MIN from overflowing; -3 becomes 2, then 3.
        size_t cut = static_cast<size_t>(-(delta + 1)) + 1;
        file.erase(cut < file.size() ? file.size() - cut : 0);   // only ever shorter
        return;
    }
    size_t grow = static_cast<size_t>(delta);
    if (file.empty()) file.assign(grow, '\0');
    // `n` is fixed before the loop, so the original bytes repeat: "abc" grown by 4 becomes
    // "abcabca".
    for (size_t i = 0, n = file.size(); i < grow; ++i) file.push_back(file[i % n]);
}

}  // namespace

size_t MemoryRead(OpenFile& f, void* buffer, size_t size, size_t count) {
    size_t left = f.position < f.memory->size() ? f.memory->size() - f.position : 0;
    // Dividing avoids an overflowing product. With 10 bytes left, 3 elements of 4 exceed 10 / 4 =
    // 2, so all 10 are taken, including half of the third element.
    size_t wanted = size != 0 && count > left / size ? left : size * count;
    if (wanted > left) wanted = left;
    if (f.hostile) wanted = ReadLimit(wanted);
    std::memcpy(buffer, f.memory->data() + f.position, wanted);
    f.position += wanted;
    return wanted;
}

bool FilesHostile(const OpenFile& f) {
    const State& s = St();
    return f.hostile && (s.readLimit >= 0 || s.tellBias != 0 || s.sizeChange != 0);
}

void ChangeSize(OpenFile& f, long delta) {
    // This changes the stored memory file itself, so later opens of the path see the new bytes.
    if (f.memory) return ChangeSize(*f.memory, delta);
    if (!f.file) return;
    long position = std::ftell(f.file);
    std::string bytes;
    std::fseek(f.file, 0, SEEK_SET);
    // `c` is an int so that a byte of 0xFF is not taken for EOF.
    for (int c; (c = std::fgetc(f.file)) != EOF;) bytes.push_back(static_cast<char>(c));
    ChangeSize(bytes, delta);
    std::FILE* rewritten = std::freopen(f.path.c_str(), "w+b", f.file);
    if (!rewritten) {
        // freopen closes the old stream even when it fails, so the pointer must be dropped or
        // RecPakFClose would close it again.
        f.file = nullptr;
        return;
    }
    f.file = rewritten;
    std::fwrite(bytes.data(), 1, bytes.size(), f.file);
    // Puts back the place the reading above moved, and C requires a reposition between writing a
    // stream and reading it.
    std::fseek(f.file, position, SEEK_SET);
}

void MemorySeek(OpenFile& f, long offset, int origin) {
    long long base = origin == 2 ? static_cast<long long>(f.memory->size())
                   : origin == 1 ? static_cast<long long>(f.position) : 0;
    long long target = base + offset;
    // In a 10-byte file, -4 from the end gives 6, while -12 gives -2 and leaves the position
    // alone.
    if (target >= 0) f.position = static_cast<size_t>(target);
}

}  // namespace mova::recording
