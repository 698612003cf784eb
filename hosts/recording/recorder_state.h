// What the recording host's files share: the formatting of recorded lines,
// the recorded objects and the one process-wide state they live in.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "recorder.h"

namespace mova::recording {

// Checked like printf; MinGW's C++ runtime selects the C99-conforming family.
#if defined(__MINGW32__)
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
#elif defined(__GNUC__) || defined(__clang__)
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
#else
std::string Format(const char* format, ...);
#endif

// The text printf's "%.9g" gives in the C locale, whatever locale the host
// has set.
std::string Num(double value);
std::string Quote(const char* text);
std::string MatrixText(const float* m);

struct Object {
    std::string name;
    bool released = false;
};

// The one state of the process (the recorder is process-wide, like an
// engine), built on first use.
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
    bool ownedByBitmap = false;
    void Release() override;
};

class RecordedBitmap final : public VyrBitmap, public Object {
public:
    int width = 0;
    int height = 0;
    RecordedTexture* texture = nullptr;

    void Release() override;
    VyrTexture* GetTexture() override;
    void Draw(int x, int y, int a3, int a4, int a5, int alpha, int a7, int srcBlend, int dstBlend,
              void* a10, float a11, float a12, float a13) override {
        if (released) Fault(*this, "Draw");
        RECORD(name + Format(".Draw(%d, %d, %d, %d, %d, %d, %d, %d, %d, %s, ", x, y, a3, a4, a5,
                             alpha, a7, srcBlend, dstBlend, a10 ? "ptr" : "null") +
               Num(a11) + ", " + Num(a12) + ", " + Num(a13) + ")");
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
    int readiness = -1;                 // -1: whether a video is open
    bool skipFrame = false;
    bool frameAvailable = true;
    bool frameFilled = true;
    bool nullPixels = false;
    int frameSize[2] = {0, 0};
};

// A file on disk, or the bytes of a memory file read from `position` on.
struct OpenFile {
    std::string name;
    std::FILE* file = nullptr;
    std::string* memory = nullptr;
    size_t position = 0;
    std::string path;          // as opened, with forward slashes
    bool read = false;         // a read has been asked for since the open
    bool soughtEnd = false;    // the latest call was a seek to the end
    bool hostile = false;      // the hostile file answers apply to it
};

// The minimal standard generator: every product fits 64 bits, so no
// arithmetic here wraps.
struct Lottery {
    uint64_t state = 1;
    int percent = 0;

    void Start(uint32_t seed, int chance) {
        state = seed % 2147483647u;
        if (state == 0) state = 1;
        percent = chance < 0 ? 0 : chance > 100 ? 100 : chance;
    }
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
    int failNth = 0;
    Lottery failRandom;
    std::map<std::string, std::string> memoryFiles;   // by the name as opened

    std::deque<std::unique_ptr<RecordedBitmap>> bitmaps;
    std::deque<std::unique_ptr<RecordedTexture>> textures;
    std::deque<std::unique_ptr<RecordedQuad>> quads;
    std::deque<std::unique_ptr<OpenFile>> files;
    int serial = 0;
    int created[3] = {0, 0, 0};    // bitmap, texture, quad
    int releasedCount[3] = {0, 0, 0};
    int faults = 0;

    long readLimit = -1;
    long tellBias = 0;
    bool tellBiasAtEndOnly = false;
    std::string hostileSuffix;
    long sizeChange = 0;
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

int KindIndex(const char* kind);

template <typename Fn>
int SumKinds(const char* kind, Fn value) {
    if (!kind) return 0;
    if (std::strcmp(kind, "*") == 0) return value(0) + value(1) + value(2);
    int k = KindIndex(kind);
    return k < 0 ? 0 : value(k);
}

RecordedTexture* NewTexture(bool ownedByBitmap);
RecordedBitmap* NewBitmap(int width, int height);

// Whether the create call `entryPoint` is to answer null this time.
bool CreateFails(const char* entryPoint);

// Width and height of a PNG file, read from its header; 0 x 0 otherwise.
// False when the file cannot be opened.
bool ImageSize(const char* path, int& width, int& height);

// A missing file answered null, when that is asked for; remembered once.
bool AnswersMissing(const char* path, bool opened, const std::string& call);

OpenFile* FileOf(VyrPakHandle handle);
void RecordFileCall(const std::string& line);

// True as the script answers it.
VyrTruth Truth(bool value);

// A tell that is `bias` off, within what a long holds.
long Biased(long position, long bias);

// The byte count a read may deliver of the `wanted` ones.
size_t ReadLimit(size_t wanted);

// What fread gives: as many bytes as are left, up to size x count, with the
// partial element at the end copied too.
size_t MemoryRead(OpenFile& f, void* buffer, size_t size, size_t count);

bool FilesHostile(const OpenFile& f);

// The file that another program cuts short or writes on between the size
// query and the read; a file on disk is rewritten in place, its handle kept.
void ChangeSize(OpenFile& f, long delta);

// What fseek does: any position from 0 up, also past the end; a position
// before the start is refused and the old one kept.
void MemorySeek(OpenFile& f, long offset, int origin);

}  // namespace mova::recording
