/*
 * Answers a game's calls to the engine's drawing, camera, pak file and video interface with
 * recorded objects, and logs the calls as lines of text that can be read back by index. One State,
 * reached through St(), holds the log, the objects handed out, the counters and the scripted
 * answers. The Rec functions of the control section set up those answers and read the results; the
 * engine section and the object methods consult them while the game runs. Released objects stay in
 * State until RecReset, so use after release is counted as a fault instead of touching freed
 * memory. During lets a callback run inside a chosen call. Nothing here locks the shared state, so
 * calls must not overlap between threads.
 */
#include "recorder.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------- formatting --

// Checked like printf; MinGW's C++ runtime selects the C99-conforming family.
#if defined(__MINGW32__)
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
#elif defined(__GNUC__) || defined(__clang__)
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
#endif

// The result is cut to 511 characters. Text of unbounded length, such as paths and matrices, is
// therefore joined on by the callers and not passed through a %s here.
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// The text printf's "%.9g" gives in the C locale, whatever locale the host
// has set.
std::string Num(double value) {
    char buffer[64];
    // Nine significant digits are enough to tell any two floats apart, so 0.1f appears as
    // 0.100000001. That length fits the buffer with plenty to spare. to_chars writes no
    // terminating zero, hence the string is built from the end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}

// A null pointer gives the bare word null, which stays distinct from the quoted text "null". Only
// quotes and backslashes are escaped, so the path a\b is logged as "a\\b".
std::string Quote(const char* text) {
    if (!text) return "null";
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') out.push_back('\\');
        out.push_back(*p);
    }
    return out + "\"";
}

// Expects 16 floats and puts a semicolon before elements 4, 8 and 12, which splits the text into
// four groups of four. Null is accepted and logged as such.
std::string MatrixText(const float* m) {
    if (!m) return "null";
    std::string out = "[";
    for (int i = 0; i < 16; ++i) {
        if (i) out += (i % 4 == 0) ? "; " : " ";
        out += Num(m[i]);
    }
    return out + "]";
}

// --------------------------------------------------------------- objects --

struct Object {
    std::string name;
    // Set once by the first release and never cleared. The methods test it to detect use after
    // release.
    bool released = false;
};

// State holds the recorded classes by value and by pointer, so it can only be defined after them.
// These declarations let the inline methods below record and report before that.
struct State;
State& St();

void Record(std::string line);

bool Recording();

// Only while calls are kept is their text built at all.
#define RECORD(line)                   \
    do {                               \
        if (Recording()) Record(line); \
    } while (false)

void Fault(const Object& o, const char* slot);

// Runs the game's code that RecCallDuring set for `call`, if any.
void During(const char* call);

class RecordedTexture final : public VyrTexture, public Object {
public:
    // True for a texture made by GetTexture; such a texture ends with its bitmap and is not to be
    // released by itself.
    bool ownedByBitmap = false;
    void Release() override;
};

class RecordedBitmap final : public VyrBitmap, public Object {
public:
    int width = 0;
    int height = 0;
    // Does not own the texture, which lives in State::textures. Stays null until GetTexture is
    // first called.
    RecordedTexture* texture = nullptr;

    void Release() override;
    VyrTexture* GetTexture() override;
    void Draw(int x, int y, int a3, int a4, int a5, int alpha, int a7, int srcBlend, int dstBlend,
              void* a10, float a11, float a12, float a13) override {
        if (released) Fault(*this, "Draw");
        // The floats go through Num and not through Format, so the log does not change with the
        // locale's decimal point.
        RECORD(name + Format(".Draw(%d, %d, %d, %d, %d, %d, %d, %d, %d, %s, ", x, y, a3, a4, a5,
                             alpha, a7, srcBlend, dstBlend, a10 ? "ptr" : "null") +
               Num(a11) + ", " + Num(a12) + ", " + Num(a13) + ")");
        // Runs after the line is recorded, so calls made by the callback appear below this one in
        // the log.
        During("bitmap.Draw");
    }
    int Width() override {
        RECORD(name + ".Width() -> " + std::to_string(width));
        return width;
    }
    int Height() override {
        RECORD(name + ".Height() -> " + std::to_string(height));
        return height;
    }
    // Only whether a pixel pointer was given is recorded; the memory behind it is not read.
    void CopyPixels(int x, int y, int w, int h, void* pixels) override {
        if (released) Fault(*this, "CopyPixels");
        RECORD(name + Format(".CopyPixels(%d, %d, %d, %d, %s)", x, y, w, h, pixels ? "ptr" : "null"));
    }
};

class RecordedQuad final : public VyrProcedure3D, public Object {
public:
    void Release() override;
    void SetTexture(VyrTexture* texture) override;
    void SetColorFactors(float a, float r, float g, float b) override {
        if (released) Fault(*this, "SetColorFactors");
        RECORD(name + ".SetColorFactors(" + Num(a) + ", " + Num(r) + ", " + Num(g) + ", " + Num(b) + ")");
    }
    void Draw(const float* first, const float* second, int src, int dst) override {
        if (released) Fault(*this, "Draw");
        RECORD(name + ".Draw(" + MatrixText(first) + ", " + MatrixText(second) +
               Format(", %d, %d)", src, dst));
        During("quad.Draw");
    }
    void Unused4() override { RECORD(name + ".slot4()"); }
    void SetGeometry(int triangles, const float* positions, const float* texcoords) override {
        if (released) Fault(*this, "SetGeometry");
        std::string line = name + Format(".SetGeometry(%d, [", triangles);
        // Only 1 to 63 triangles have their data read and listed; other counts leave both lists
        // empty and the arrays untouched. Two triangles make 6 vertices, so 18 position values and
        // 12 texture coordinates are read.
        int vertices = triangles > 0 && triangles < 64 ? triangles * 3 : 0;
        for (int i = 0; positions && i < vertices * 3; ++i) line += (i ? " " : "") + Num(positions[i]);
        line += "], [";
        for (int i = 0; texcoords && i < vertices * 2; ++i) line += (i ? " " : "") + Num(texcoords[i]);
        RECORD(line + "])");
    }
};

class RecordedFrame final : public VyrVideoFrame {
public:
    VyrTruth GetData(int* width, int* height, void** pixels) override;
};

class RecordedVideo final : public VyrVideoDecoder {
public:
    VyrTruth Open(const char* path, int flags) override;
    void Close() override;
    void Play(int flags) override;
    void Pause() override;
    void Unused4() override { RECORD("video.slot4()"); }
    void Unused5() override { RECORD("video.slot5()"); }
    void Unused6() override { RECORD("video.slot6()"); }
    void Unused7() override { RECORD("video.slot7()"); }
    void Unused8() override { RECORD("video.slot8()"); }
    void Unused9() override { RECORD("video.slot9()"); }
    void Unused10() override { RECORD("video.slot10()"); }
    void Unused11() override { RECORD("video.slot11()"); }
    void Unused12() override { RECORD("video.slot12()"); }
    VyrTruth SkipFrame() override;
    VyrVideoFrame* LockFrame() override;
    void UnlockFrame() override;
    void Unused16() override { RECORD("video.slot16()"); }
    void SeekMilliseconds(int position) override;
    VyrTruth HasOpenVideo() override;
};

// What the video instance answers; the defaults are its behaviour unscripted.
struct VideoScript {
    std::vector<std::string> refused;   // paths whose Open answers false; "*" for all
    // With -1 the answer follows State::videoOpen; 0 and 1 force false and true.
    int readiness = -1;                 // -1: whether a video is open
    bool skipFrame = false;
    // When false, LockFrame answers null.
    bool frameAvailable = true;
    // When false, GetData answers false and leaves the caller's variables as they were.
    bool frameFilled = true;
    bool nullPixels = false;
    int frameSize[2] = {0, 0};
};

// A file on disk, or the bytes of a memory file read from `position` on.
struct OpenFile {
    std::string name;
    std::FILE* file = nullptr;
    // Points at the string inside State::memoryFiles and does not own it. Map entries keep their
    // address when others are added, so the pointer holds while the handle is open.
    std::string* memory = nullptr;
    size_t position = 0;
    std::string path;          // as opened, with forward slashes
    // Limits the size change to the first read after an open; later reads see the file as it then
    // stands.
    bool read = false;         // a read has been asked for since the open
    bool soughtEnd = false;    // the latest call was a seek to the end
    bool hostile = false;      // the hostile file answers apply to it
};

// The minimal standard generator: every product fits 64 bits, so no
// arithmetic here wraps.
struct Lottery {
    // Must never be 0, because multiplying 0 gives 0 forever and the sequence would stop.
    uint64_t state = 1;
    int percent = 0;

    void Start(uint32_t seed, int chance) {
        // Seeds 0 and 2147483647 both reduce to 0 and are replaced by 1. The chance is held within
        // 0 to 100.
        state = seed % 2147483647u;
        if (state == 0) state = 1;
        percent = chance < 0 ? 0 : chance > 100 ? 100 : chance;
    }
    // At 0 percent the sequence does not advance. Otherwise a draw takes one step: from state 1
    // the next is 48271, whose last two digits are 71, so the draw succeeds only for a chance of
    // 72 or more.
    bool Draw() {
        if (percent == 0) return false;
        state = state * 48271u % 2147483647u;
        return static_cast<int>(state % 100u) < percent;
    }
};

struct State {
    std::vector<std::string> calls;
    bool recordCalls = true;
    bool recordFileCalls = true;
    bool missingFilesAnswerNull = false;
    std::vector<std::string> missingFiles;
    std::vector<std::string> failing;   // entry points that answer null
    // Counts down on create calls; 0 means no failure is pending.
    int failNth = 0;
    Lottery failRandom;
    std::map<std::string, std::string> memoryFiles;   // by the name as opened

    // The objects are held by pointer, so the addresses given to the game stay valid as the lists
    // grow. They end only in RecReset.
    std::deque<std::unique_ptr<RecordedBitmap>> bitmaps;
    std::deque<std::unique_ptr<RecordedTexture>> textures;
    std::deque<std::unique_ptr<RecordedQuad>> quads;
    std::deque<std::unique_ptr<OpenFile>> files;
    // Shared by bitmaps, textures, quads and files, so the numbers in their names show the order
    // of creation across kinds, as in bitmap#1, texture#2, file#3.
    int serial = 0;
    // Indexed by what KindIndex returns, as is releasedCount; the two orders must stay the same.
    int created[3] = {0, 0, 0};    // bitmap, texture, quad
    int releasedCount[3] = {0, 0, 0};
    int faults = 0;

    // A negative value means no limit; 0 is a real limit under which a hostile file's reads
    // deliver nothing.
    long readLimit = -1;
    long tellBias = 0;
    bool tellBiasAtEndOnly = false;
    std::string hostileSuffix;
    long sizeChange = 0;
    // Kept nonzero by RecSetTrueByte, since Truth hands it out as the true answer.
    unsigned char trueByte = 1;

    int viewportAnswer = 1;
    int viewport[4] = {0, 0, 1280, 720};
    uint32_t time = 0;

    RecordedVideo video;
    RecordedFrame frame;
    std::string videoOpen;   // path of the open video, empty when none
    VideoScript videoScript;

    std::string duringCall;
    void (*duringFn)(void*) = nullptr;
    void* duringContext = nullptr;
    bool inDuring = false;
};

// Built on first use, so it is ready even if called while other static objects are still being
// constructed.
State& St() {
    static State state;
    return state;
}

void Record(std::string line) { St().calls.push_back(std::move(line)); }

// A callback may itself make the call it is attached to; inDuring stops it from being entered
// again, which would otherwise recurse without end. The calls it makes are still recorded.
void During(const char* call) {
    State& s = St();
    if (!s.duringFn || s.inDuring || s.duringCall != call) return;
    s.inDuring = true;
    s.duringFn(s.duringContext);
    s.inDuring = false;
}

bool Recording() { return St().recordCalls; }

void Fault(const Object& o, const char* slot) {
    // Counted outside RECORD, so faults are seen even when no lines are kept.
    ++St().faults;
    RECORD("FAULT: " + o.name + "." + slot + " after release");
}

int KindIndex(const char* kind) {
    if (std::strcmp(kind, "bitmap") == 0) return 0;
    if (std::strcmp(kind, "texture") == 0) return 1;
    if (std::strcmp(kind, "quad") == 0) return 2;
    return -1;
}

// Adds up a counter for one kind, or for all three when the kind is "*". Null and unknown kinds
// give 0, so a misspelt kind looks the same as none created.
template <typename Fn>
int SumKinds(const char* kind, Fn value) {
    if (!kind) return 0;
    if (std::strcmp(kind, "*") == 0) return value(0) + value(1) + value(2);
    int k = KindIndex(kind);
    return k < 0 ? 0 : value(k);
}

// A second release counts as a fault and leaves the counter alone: released twice, an object adds
// 1 to releasedCount and 1 to faults.
void MarkReleased(Object& o, int kind) {
    if (o.released) {
        Fault(o, "Release");
        return;
    }
    o.released = true;
    ++St().releasedCount[kind];
}

void RecordedTexture::Release() {
    RECORD(name + ".Release()");
    // The bitmap ends its own texture, so a direct release is a fault even when it is the first
    // one.
    if (ownedByBitmap) {
        ++St().faults;
        RECORD("FAULT: " + name + " belongs to its bitmap");
    }
    MarkReleased(*this, 1);
}

void RecordedBitmap::Release() {
    RECORD(name + ".Release()");
    MarkReleased(*this, 0);
    // The flag is set directly and not through MarkReleased, because a bitmap's texture was not
    // counted as created and so must not be counted as released here. Later use of it can still be
    // recognised.
    if (texture && !texture->released) texture->released = true;
}

RecordedTexture* NewTexture(bool ownedByBitmap) {
    State& s = St();
    auto texture = std::make_unique<RecordedTexture>();
    texture->name = "texture#" + std::to_string(++s.serial);
    texture->ownedByBitmap = ownedByBitmap;
    // Only textures the game asked for by path are counted; one made on behalf of a bitmap would
    // otherwise show up as a leak.
    if (!ownedByBitmap) ++s.created[1];
    s.textures.push_back(std::move(texture));
    return s.textures.back().get();
}

VyrTexture* RecordedBitmap::GetTexture() {
    if (released) Fault(*this, "GetTexture");
    // Made on the first request and returned again on later ones, so the serial number is used up
    // here and not when the bitmap is created.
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
    // The cast is unchecked: the pointer must be null or a texture handed out by this recorder.
    const auto* t = static_cast<RecordedTexture*>(texture);
    RECORD(name + ".SetTexture(" + (t ? t->name : std::string("null")) + ")");
}

// Whether the create call `entryPoint` is to answer null this time.
bool CreateFails(const char* entryPoint) {
    State& s = St();
    bool fail = false;
    if (s.failNth > 0 && --s.failNth == 0) fail = true;
    if (s.failRandom.Draw()) fail = true;
    for (const std::string& name : s.failing) {
        if (name == "*" || name == entryPoint) fail = true;
    }
    return fail;
}

// Width and height of a PNG file, read from its header; 0 x 0 otherwise.
// False when the file cannot be opened.
bool ImageSize(const char* path, int& width, int& height) {
    width = height = 0;
    std::string name = path ? path : "";
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    unsigned char header[24];
    if (std::fread(header, 1, sizeof(header), f) == sizeof(header) &&
        std::memcmp(header + 1, "PNG", 3) == 0) {
        width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
        height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    }
    std::fclose(f);
    return true;
}

// A missing file answered null, when that is asked for; remembered once.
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

// Compares the handle with the known files before anything is read through it, so null or foreign
// handles give null. Closed files stay in the list and are still found, with neither a stream nor
// memory attached.
OpenFile* FileOf(VyrPakHandle handle) {
    for (auto& f : St().files) {
        if (f.get() == handle) return f.get();
    }
    return nullptr;
}

// Needs both switches on, as RECORD checks the general one. Unlike with RECORD alone, the caller
// has built the text already.
void RecordFileCall(const std::string& line) {
    if (St().recordFileCalls) RECORD(line);
}

// True as the script answers it.
VyrTruth Truth(bool value) { return value ? St().trueByte : 0; }

// A tell that is `bias` off, within what a long holds.
long Biased(long position, long bias) {
    // The range is tested before adding, since overflow of a signed long is undefined. A position
    // of 100 with a bias of -30 gives 70.
    if (bias > 0 && position > LONG_MAX - bias) return LONG_MAX;
    if (bias < 0 && position < LONG_MIN - bias) return LONG_MIN;
    return position + bias;
}

// The byte count a read may deliver of the `wanted` ones.
size_t ReadLimit(size_t wanted) {
    long limit = St().readLimit;
    // The limit is cast only after it is known not to be negative; -1 would otherwise turn into a
    // huge number. A limit of 10 cuts 16 wanted bytes to 10.
    return limit >= 0 && static_cast<unsigned long>(limit) < wanted ? static_cast<size_t>(limit) : wanted;
}

// The file that another program cuts short or writes on between the size
// query and the read.
void ChangeSize(std::string& file, long delta) {
    if (delta < 0) {
        // Adding 1 before negating avoids the overflow that -LONG_MIN would cause. For -3 this
        // gives 2 + 1 = 3, and a file of 2 bytes is cut to none.
        size_t cut = static_cast<size_t>(-(delta + 1)) + 1;
        file.resize(cut < file.size() ? file.size() - cut : 0);
        return;
    }
    size_t grow = static_cast<size_t>(delta);
    if (file.empty()) file.assign(grow, '\0');
    // The length is taken before the loop, so the added bytes repeat the original content: "abc"
    // grown by 5 becomes "abcabcab".
    for (size_t i = 0, n = file.size(); i < grow; ++i) file.push_back(file[i % n]);
}

// What fread gives: as many bytes as are left, up to size x count, with the
// partial element at the end copied too.
size_t MemoryRead(OpenFile& f, void* buffer, size_t size, size_t count) {
    size_t left = f.position < f.memory->size() ? f.memory->size() - f.position : 0;
    // The division keeps size * count from overflowing. With 10 bytes left, size 4 and count 3, 3
    // exceeds 10 / 4 = 2, so all 10 are wanted, including half of the third element.
    size_t wanted = size != 0 && count > left / size ? left : size * count;
    if (wanted > left) wanted = left;
    if (f.hostile) wanted = ReadLimit(wanted);
    std::memcpy(buffer, f.memory->data() + f.position, wanted);
    f.position += wanted;
    return wanted;
}

// True only when the file was marked at open and at least one of the hostile settings is in force
// now.
bool FilesHostile(const OpenFile& f) {
    const State& s = St();
    return f.hostile && (s.readLimit >= 0 || s.tellBias != 0 || s.sizeChange != 0);
}

// A file on disk is rewritten in place, its handle kept.
void ChangeSize(OpenFile& f, long delta) {
    if (f.memory) return ChangeSize(*f.memory, delta);
    if (!f.file) return;
    // The read position is kept so that the game's next read goes on from the same place in the
    // changed file.
    long position = std::ftell(f.file);
    std::string bytes;
    std::fseek(f.file, 0, SEEK_SET);
    // The whole content has to be in memory before the reopening below, because mode "w+b" empties
    // the file.
    for (int c; (c = std::fgetc(f.file)) != EOF;) bytes.push_back(static_cast<char>(c));
    ChangeSize(bytes, delta);
    std::FILE* rewritten = std::freopen(f.path.c_str(), "w+b", f.file);
    if (!rewritten) {
        // freopen closes the old stream even when it fails, so the pointer is dropped to keep it
        // from being used or closed again.
        f.file = nullptr;
        return;
    }
    f.file = rewritten;
    std::fwrite(bytes.data(), 1, bytes.size(), f.file);
    // Besides restoring the position, the seek is required between writing to a stream and reading
    // from it.
    std::fseek(f.file, position, SEEK_SET);
}

// What fseek does: any position from 0 up, also past the end; a position
// before the start is refused and the old one kept.
void MemorySeek(OpenFile& f, long offset, int origin) {
    // Origin 2 counts from the end and 1 from the current position; other values count from the
    // start. In a file of 10 bytes, offset -4 from the end gives 6.
    long long base = origin == 2 ? static_cast<long long>(f.memory->size())
                   : origin == 1 ? static_cast<long long>(f.position) : 0;
    long long target = base + offset;
    if (target >= 0) f.position = static_cast<size_t>(target);
}

}  // namespace

// ------------------------------------------------------------------ video --

VyrTruth RecordedVideo::Open(const char* path, int flags) {
    State& s = St();
    std::string name = path ? path : "";
    bool refused = false;
    for (const std::string& r : s.videoScript.refused) {
        // The path must match a refused entry exactly, as slashes are not converted here.
        if (r == "*" || r == name) refused = true;
    }
    // A refused open leaves the video that was open before in place.
    if (!refused) s.videoOpen = name;
    RECORD("video.Open(" + Quote(path) + Format(", %d) -> %d", flags, refused ? 0 : 1));
    During("video.Open");
    return Truth(!refused);
}
void RecordedVideo::Close() {
    St().videoOpen.clear();
    RECORD("video.Close()");
}
void RecordedVideo::Play(int flags) {
    RECORD(Format("video.Play(%d)", flags));
    During("video.Play");
}
void RecordedVideo::Pause() { RECORD("video.Pause()"); }
VyrTruth RecordedVideo::SkipFrame() {
    bool skip = St().videoScript.skipFrame;
    RECORD(Format("video.SkipFrame() -> %d", skip ? 1 : 0));
    return Truth(skip);
}
VyrVideoFrame* RecordedVideo::LockFrame() {
    if (!St().videoScript.frameAvailable) {
        RECORD("video.LockFrame() -> null");
        return nullptr;
    }
    RECORD("video.LockFrame() -> frame");
    // The same frame object is handed out on every lock and belongs to State, so the caller must
    // not free it.
    return &St().frame;
}
void RecordedVideo::UnlockFrame() { RECORD("video.UnlockFrame()"); }
void RecordedVideo::SeekMilliseconds(int position) { RECORD(Format("video.Seek(%d)", position)); }
VyrTruth RecordedVideo::HasOpenVideo() {
    const State& s = St();
    // A scripted readiness overrides whether a video is really open.
    bool open = s.videoScript.readiness < 0 ? !s.videoOpen.empty() : s.videoScript.readiness != 0;
    RECORD(Format("video.HasOpenVideo() -> %d", open ? 1 : 0));
    return Truth(open);
}
VyrTruth RecordedFrame::GetData(int* width, int* height, void** pixels) {
    // Static, so the pointer given to the caller stays valid after the return.
    static uint32_t pixel = 0xffffffffu;
    const VideoScript& script = St().videoScript;
    if (!script.frameFilled) {
        RECORD("frame.GetData() -> 0");
        return 0;
    }
    if (width) *width = script.frameSize[0];
    if (height) *height = script.frameSize[1];
    if (pixels) *pixels = script.nullPixels ? nullptr : &pixel;
    RECORD(Format("frame.GetData() -> 1 %dx%d%s", script.frameSize[0], script.frameSize[1],
                  script.nullPixels ? " null" : ""));
    During("frame.GetData");
    return Truth(true);
}

// ---------------------------------------------------------------- control --

extern "C" {

// Destroys all recorded objects and file entries, so pointers and handles obtained earlier must
// not be used afterwards. The time set by RecSetTime is kept.
void RecReset(void) {
    State& s = St();
    // The streams must be closed before the list is cleared, as OpenFile does not close its own.
    for (auto& f : s.files) {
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
    // Clearing the function is enough to switch the callback off; the call name left behind has no
    // effect without it.
    s.duringFn = nullptr;
    s.duringContext = nullptr;
}

int RecCallCount(void) { return static_cast<int>(St().calls.size()); }

// The text belongs to the log and may move or vanish when another line is recorded or the log is
// cleared, so copy it if it is needed longer. An index out of range gives an empty text and not
// null.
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
    // Removing the name first keeps the list free of duplicates, so a single call with fail set to
    // 0 lifts the failure however often it was asked for. The name "*" stands for all create calls
    // and is lifted only by "*".
    std::erase(failing, std::string(entryPoint));
    if (fail) failing.emplace_back(entryPoint);
}

void RecFailNthCreate(int n) { St().failNth = n > 0 ? n : 0; }

void RecFailCreatesAtRandom(uint32_t seed, int percent) { St().failRandom.Start(seed, percent); }

// The path must be written exactly as the game will open it, slashes included. Setting a path
// again replaces the content in place, which handles already open on it will see. Null bytes make
// an existing but empty file.
void RecSetMemoryFile(const char* path, const void* bytes, size_t size) {
    if (!path) return;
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

// Negative limits all become -1, which switches the limit off.
void RecSetReadLimit(long limit) { St().readLimit = limit < 0 ? -1 : limit; }
void RecSetTellBias(long bias, int atEndOnly) {
    St().tellBias = bias;
    St().tellBiasAtEndOnly = atEndOnly != 0;
}
// Takes effect at the first read after the open of a hostile file: negative cuts bytes off the
// end, positive adds some.
void RecSetSizeChange(long delta) { St().sizeChange = delta; }
// Zero is replaced by 1, since a true answer of 0 would read as false.
void RecSetTrueByte(unsigned char value) { St().trueByte = value ? value : 1; }
void RecSetHostileFiles(const char* suffix) { St().hostileSuffix = suffix ? suffix : ""; }

// There is one slot, so a new callback replaces the previous one. The name must be one that is
// passed to During, such as "bitmap.Draw", and the context must stay valid while the callback is
// set. A null name switches it off.
void RecCallDuring(const char* call, void (*fn)(void*), void* context) {
    State& s = St();
    s.duringCall = call ? call : "";
    s.duringFn = call ? fn : nullptr;
    s.duringContext = context;
}

void RecSetTime(uint32_t milliseconds) { St().time = milliseconds; }
// Modulo 2^32, as the system tick counter wraps.
void RecAdvanceTime(uint32_t milliseconds) {
    St().time = static_cast<uint32_t>(uint64_t{St().time} + milliseconds);
}
uint32_t RecTime(void) { return St().time; }

// ----------------------------------------------------------------- engine --

void RecChangeViewportResolution(int x, int y, int width, int height, int flags) {
    RECORD(Format("Vyr_ChangeViewportResolution(%d, %d, %d, %d, %d)", x, y, width, height, flags));
}
void RecGameCameraSaveCurrent(void) { RECORD("Vyr_GameCameraSaveCurrent()"); }
void RecGameCameraRestoreLastSave(void) { RECORD("Vyr_GameCameraRestoreLastSave()"); }
void RecSaveLogicViewport(void) { RECORD("Vyr_SaveLogicViewport()"); }

VyrTruth RecGetLogicViewport(int* x, int* y, int* width, int* height) {
    State& s = St();
    // With an answer of 0 the caller's variables stay untouched, yet the recorded line still lists
    // the stored viewport.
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
    // Tested before a serial number is taken, so a failed creation leaves no gap in the numbering.
    if (CreateFails("Vyr_Simple3DProcedureObjCreate")) {
        RECORD(call + " -> null");
        return nullptr;
    }
    State& s = St();
    auto quad = std::make_unique<RecordedQuad>();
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
    // Comes after the scripted failure, so a call set to fail does not touch the disk. ImageSize
    // fills width and height even when it returns false, with 0.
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
    RecordedBitmap* bitmap = NewBitmap(width, height);
    RECORD(call + " -> " + bitmap->name);
    During("Vyr_MyBitmapCreateEmpty");
    return bitmap;
}

void RecShowStringEx(void) { RECORD("Vyr_ShowStringEx()"); }

void RecClearBuffer(int a1, int a2, int a3, int a4) {
    RECORD(Format("Vyr_ClearBuffer(%d, %d, %d, %d)", a1, a2, a3, a4));
}

// Returns 0 on success and 1 on failure. Memory files are looked up by the path as given and win
// over a file on disk; only the disk path has its backslashes converted.
int RecPakFOpen(const char* path, VyrPakHandle* handle) {
    State& s = St();
    std::string* memory = nullptr;
    if (path) {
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
        RecordFileCall("Vyr_PakFOpen(" + Quote(path) + ") -> 1");
        return 1;
    }
    auto open = std::make_unique<OpenFile>();
    open->name = "file#" + std::to_string(++s.serial);
    open->file = file;
    open->path = name;
    // Decided once at the open, so a suffix changed later does not affect this handle. It is
    // compared with the converted name, so a suffix that contains a folder needs forward slashes.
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
    if (f && f->file) {
        std::fclose(f->file);
        f->file = nullptr;
    }
    // The entry itself stays in the list, so later calls can still name the file, but with both
    // sources gone they read nothing and RecPakFTell starts from -1. A second close does no harm,
    // as the stream pointer is already null.
    if (f) f->memory = nullptr;
}

void RecPAKFRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    OpenFile* f = FileOf(handle);
    RecordFileCall("Vyr_PAKFRead(" + (f ? f->name : std::string("?")) +
                   Format(", %zu, %zu)", size, count));
    // Happens after the game has asked for the size and before its first bytes arrive, so the size
    // it holds no longer fits the file.
    if (f && f->hostile && !f->read && St().sizeChange != 0) ChangeSize(*f, St().sizeChange);
    if (f) {
        f->read = true;
        f->soughtEnd = false;
    }
    // Rejects a size and count whose product would overflow, so the multiplication below is exact.
    // The callback still runs for such a call.
    if (!f || !buffer || size == 0 || count > SIZE_MAX / size) return During("Vyr_PAKFRead");
    const size_t wanted = size * count;
    size_t delivered = 0;
    // Reading in elements of one byte makes the result a byte count that includes a partial last
    // element. The limit applies to hostile files only; MemoryRead applies it by itself.
    if (f->file) delivered = std::fread(buffer, 1, f->hostile ? ReadLimit(wanted) : wanted, f->file);
    if (f->memory) delivered = MemoryRead(*f, buffer, size, count);
    // What a short read leaves in the rest of the buffer is indeterminate; a
    // hostile host makes it plain.
    if (delivered < wanted && FilesHostile(*f)) {
        // Only the part not delivered is overwritten: with 16 bytes wanted and 10 delivered, bytes
        // 10 to 15 become '9'.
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
    // Any other seek, like a read, clears the mark, so the bias limited to the end applies only to
    // a tell that follows directly on a seek to the end.
    if (f) f->soughtEnd = origin == 2;
}

long RecPakFTell(VyrPakHandle handle) {
    OpenFile* f = FileOf(handle);
    long position = f && f->file ? std::ftell(f->file) : -1;
    if (f && f->memory) position = static_cast<long>(f->position);
    // A hostile file of 100 bytes with a bias of 5 reports 105 after a seek to its end. The real
    // position does not move, so reads are not shifted.
    if (f && f->hostile && (!St().tellBiasAtEndOnly || f->soughtEnd)) position = Biased(position, St().tellBias);
    RecordFileCall("Vyr_PakFTell(" + (f ? f->name : std::string("?")) + Format(") -> %ld", position));
    return position;
}

VyrVideoDecoder* RecVideoInstance(void) {
    RECORD("VyrVideoInstance() -> video");
    return &St().video;
}

// Only recorded: the instance is part of State and can be fetched and used again.
void RecVideoInstanceDestroy(void) { RECORD("VyrVideoInstanceDestroy()"); }

// The path "*" refuses every open. As with RecFailCreate, the entry is removed first so that it is
// never listed twice.
void RecVideoRefuseOpen(const char* path, int refuse) {
    if (!path) return;
    auto& refused = St().videoScript.refused;
    std::erase(refused, std::string(path));
    if (refuse) refused.emplace_back(path);
}

// Any negative answer returns to following the open video; the others are reduced to 0 or 1.
void RecVideoSetReadiness(int answer) { St().videoScript.readiness = answer < 0 ? -1 : answer != 0; }

void RecVideoSetFrames(int skip, int available) {
    VideoScript& script = St().videoScript;
    script.skipFrame = skip != 0;
    script.frameAvailable = available != 0;
}

void RecVideoSetFrame(int filled, int width, int height, int nullPixels) {
    VideoScript& script = St().videoScript;
    script.frameFilled = filled != 0;
    script.frameSize[0] = width;
    script.frameSize[1] = height;
    script.nullPixels = nullPixels != 0;
}

}  // extern "C"
