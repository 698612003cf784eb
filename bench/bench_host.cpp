/*
 * Supplies the host function table the benchmarks run on, their settable clock and their scratch
 * folder. The in-memory variant starts from the quiet table and swaps five packed-file calls for
 * ones that share a process-wide map from native path to file bytes. An open allocates a cursor
 * onto a map entry, reads and seeks move only that cursor, and close deletes it, so each
 * successful open needs exactly one close.
 */
#include "bench_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

#include "exported_clock.h"
#include "null_host.h"

namespace mova::bench {
namespace {

// Packed files held in memory, as a game keeps its archives: a file is read
// from disk at its first open and kept; a handle is a position in it.
struct MemoryFile {
    const std::string* pBytes = nullptr;
    size_t nPosition = 0;
};

// A std::map keeps its elements in place when others are added, so the string pointers in open
// handles stay valid while further files are loaded.
std::map<std::string, std::string>& MemoryFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

int OpenInMemory(const char* path, VyrPakHandle* handle) {
    *handle = nullptr;
    const std::string name = null_host::NativePath(path ? path : "");
    auto found = MemoryFiles().find(name);
    if (found == MemoryFiles().end()) {
        std::ifstream in(name, std::ios::binary);
        // A failure leaves the handle null and stores nothing, so a later open of the same name
        // tries the disk again.
        if (name.empty() || !in) return 1;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        found = MemoryFiles().emplace(name, std::move(bytes)).first;
    }
    *handle = new MemoryFile{&found->second, 0};
    return 0;
}

MemoryFile& MemoryFileOf(VyrPakHandle handle) { return *static_cast<MemoryFile*>(handle); }

}  // namespace

// Open handles point at the strings destroyed here, so close them all first.
void ForgetInMemoryFiles() { MemoryFiles().clear(); }

HostApi InMemoryFilesHostApi() {
    HostApi h = QuietHostApi();
    h.PakFOpen = OpenInMemory;
    h.PakFClose = [](VyrPakHandle handle) { delete static_cast<MemoryFile*>(handle); };
    h.PAKFRead = [](void* buffer, size_t size, size_t count, VyrPakHandle handle) {
        MemoryFile& file = MemoryFileOf(handle);
        // A seek may leave the position past the end; the inner min then stops the unsigned
        // subtraction from wrapping. With 100 bytes held, position 120 gives 0 left, and position
        // 90 gives 10, so a request for 4 * 8 bytes copies 10 and ends at 100.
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
        // Only the lower side is clamped: -150 from the end of a 100-byte file lands on 0.
        file.nPosition = static_cast<size_t>(std::max(0L, base + offset));
    };
    h.PakFTell = [](VyrPakHandle handle) { return static_cast<long>(MemoryFileOf(handle).nPosition); };
    return h;
}

HostApi QuietHostApi() { return null_host::NullHostApi(); }

void SetTick(uint32_t milliseconds) { tools::SetClock(milliseconds); }
uint32_t Tick() { return tools::ClockNow(); }

const std::string& BenchFolder() {
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        fs::path path = fs::temp_directory_path() / ("mova-bench-" + std::to_string(getpid()));
        fs::create_directories(path);
        fs::current_path(path);
        // The handler rebuilds the path because atexit takes a plain function without captures,
        // and because `folder`, finished after this registration, is destroyed before the handler
        // runs. It leaves the directory first, since Windows will not remove a current one.
        std::atexit([] {
            std::error_code ignored;
            fs::current_path(fs::temp_directory_path(), ignored);
            fs::remove_all(fs::temp_directory_path() / ("mova-bench-" + std::to_string(getpid())), ignored);
        });
        return path.string() + "/";
    }();
    return folder;
}

// A failed open and an empty file both answer 0.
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
#endif
