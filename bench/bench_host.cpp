#include "bench_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#include "platform/platform.h"
#else
#include <unistd.h>
#endif

namespace mova::bench {
namespace {

class QuietTexture final : public VyrTexture {
public:
    void Release() override {}
};

class QuietBitmap final : public VyrBitmap {
public:
    void Release() override {}
    VyrTexture* GetTexture() override { return &texture; }
    void Draw(int, int, int, int, int, int, int, int, int, void*, float, float, float) override {}
    int Width() override { return 64; }
    int Height() override { return 64; }
    void CopyPixels(int, int, int, int, void*) override {}
    QuietTexture texture;
};

class QuietQuad final : public VyrProcedure3D {
public:
    void Release() override {}
    void SetTexture(VyrTexture*) override {}
    void SetColorFactors(float, float, float, float) override {}
    void Draw(const float*, const float*, int, int) override {}
    void Unused4() override {}
    void SetGeometry(int, const float*, const float*) override {}
};

// Never shrink, so that objects keep their addresses.
std::deque<QuietBitmap> gBitmaps;
std::deque<QuietTexture> gTextures;
std::deque<QuietQuad> gQuads;

uint32_t gTick = 1;

// The library's backslashes as this system's separators.
std::string FilePath(const char* path) {
    std::string name = path ? path : "";
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

int Open(const char* path, VyrPakHandle* handle) {
    const std::string name = FilePath(path);
    std::FILE* file = name.empty() ? nullptr : std::fopen(name.c_str(), "rb");
    *handle = file;
    return file ? 0 : 1;
}

std::FILE* FileOf(VyrPakHandle handle) { return static_cast<std::FILE*>(handle); }

// Packed files held in memory, as a game keeps its archives: a file is read
// from disk at its first open and kept; a handle is a position in it.
struct MemoryFile {
    const std::string* pBytes = nullptr;
    size_t nPosition = 0;
};

std::map<std::string, std::string>& MemoryFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

int OpenInMemory(const char* path, VyrPakHandle* handle) {
    *handle = nullptr;
    const std::string name = FilePath(path);
    auto found = MemoryFiles().find(name);
    if (found == MemoryFiles().end()) {
        std::ifstream in(name, std::ios::binary);
        if (name.empty() || !in) return 1;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        found = MemoryFiles().emplace(name, std::move(bytes)).first;
    }
    *handle = new MemoryFile{&found->second, 0};
    return 0;
}

MemoryFile& MemoryFileOf(VyrPakHandle handle) { return *static_cast<MemoryFile*>(handle); }

}  // namespace

void ForgetInMemoryFiles() { MemoryFiles().clear(); }

HostApi InMemoryFilesHostApi() {
    HostApi h = QuietHostApi();
    h.PakFOpen = OpenInMemory;
    h.PakFClose = [](VyrPakHandle handle) { delete static_cast<MemoryFile*>(handle); };
    h.PAKFRead = [](void* buffer, size_t size, size_t count, VyrPakHandle handle) {
        MemoryFile& file = MemoryFileOf(handle);
        const size_t held = file.pBytes->size() - std::min(file.nPosition, file.pBytes->size());
        const size_t n = std::min(size * count, held);
        if (buffer && n > 0) std::memcpy(buffer, file.pBytes->data() + file.nPosition, n);
        file.nPosition += n;
    };
    h.PakFSeek = [](VyrPakHandle handle, long offset, int origin) {
        MemoryFile& file = MemoryFileOf(handle);
        const long base = origin == 2 ? static_cast<long>(file.pBytes->size())
                          : origin == 1 ? static_cast<long>(file.nPosition)
                                        : 0;
        file.nPosition = static_cast<size_t>(std::max(0L, base + offset));
    };
    h.PakFTell = [](VyrPakHandle handle) { return static_cast<long>(MemoryFileOf(handle).nPosition); };
    return h;
}

HostApi QuietHostApi() {
    HostApi h;
    h.bBound = true;
    h.ChangeViewportResolution = [](int, int, int, int, int) {};
    h.GameCameraSaveCurrent = [] {};
    h.GameCameraRestoreLastSave = [] {};
    h.SaveLogicViewport = [] {};
    h.GetLogicViewport = [](int* x, int* y, int* w, int* hh) -> VyrTruth {
        *x = *y = 0;
        *w = 1280;
        *hh = 720;
        return true;
    };
    h.GameCameraSetType = [](int) {};
    h.GameCameraSetFov = [](float) {};
    h.GameCameraSet = [](float, float, float, int) {};
    h.GameCameraSetNearFarPlane = [](float, float) {};
    h.ShowStringEx = [] {};
    h.ClearBuffer = [](int, int, int, int) {};
    h.MyBitmapCreate = [](const char*) -> VyrBitmap* { return &gBitmaps.emplace_back(); };
    h.MyBitmapCreateEmpty = [](int, int) -> VyrBitmap* { return &gBitmaps.emplace_back(); };
    h.Texture3DCreate = [](const char*) -> VyrTexture* { return &gTextures.emplace_back(); };
    h.Simple3DProcedureObjCreate = [](void*, int, int, int, int) -> VyrProcedure3D* {
        return &gQuads.emplace_back();
    };
    h.PakFOpen = Open;
    h.PakFClose = [](VyrPakHandle handle) { std::fclose(FileOf(handle)); };
    h.PAKFRead = [](void* buffer, size_t size, size_t count, VyrPakHandle handle) {
        if (buffer) std::fread(buffer, size, count, FileOf(handle));
    };
    h.PakFSeek = [](VyrPakHandle handle, long offset, int origin) {
        std::fseek(FileOf(handle), offset, origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET);
    };
    h.PakFTell = [](VyrPakHandle handle) { return std::ftell(FileOf(handle)); };
    return h;
}

void SetTick(uint32_t milliseconds) { gTick = milliseconds; }
uint32_t Tick() { return gTick; }

const std::string& BenchFolder() {
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        fs::path path = fs::temp_directory_path() / ("mova-bench-" + std::to_string(getpid()));
        fs::create_directories(path);
        fs::current_path(path);
        std::atexit([] {
            std::error_code ignored;
            fs::current_path(fs::temp_directory_path(), ignored);
            fs::remove_all(fs::temp_directory_path() / ("mova-bench-" + std::to_string(getpid())), ignored);
        });
        return path.string() + "/";
    }();
    return folder;
}

size_t PlainRead(const HostApi& host, const std::string& path) {
    VyrPakHandle handle = nullptr;
    if (host.PakFOpen(path.c_str(), &handle) != 0) return 0;
    host.PakFSeek(handle, 0, 2);
    long size = host.PakFTell(handle);
    host.PakFSeek(handle, 0, 0);
    size_t read = 0;
    if (size > 0) {
        // Left uninitialised, as the document reader's own buffer is.
        std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(size)]);
        host.PAKFRead(bytes.get(), 1, static_cast<size_t>(size), handle);
        read = static_cast<size_t>(size);
    }
    host.PakFClose(handle);
    return read;
}

}  // namespace mova::bench

#ifdef _WIN32
// The library's clock: a Windows program links it instead of winmm's.
uint32_t mova::platform::TickMilliseconds() { return mova::bench::Tick(); }
#else
// The library's clock (the POSIX stand-in of timeGetTime looks for it in the process).
extern "C" __attribute__((visibility("default"))) uint32_t timeGetTime(void) {
    return mova::bench::Tick();
}
#endif
