// POSIX stand-ins for the Win32 calls the library makes.
#include "platform/platform.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace mova::platform {
namespace {

// "Name.dll" -> "libName.so"; any other name is used as it is.
std::string SharedObjectName(const char* dllName) {
    std::string_view name(dllName);
    constexpr std::string_view kDll = ".dll";
    // The strict comparison leaves a bare ".dll" as it is, so the library name between "lib" and
    // ".so" is never empty. "Mova.DLL" becomes "libMova.so".
    if (name.size() > kDll.size()) {
        std::string_view tail = name.substr(name.size() - kDll.size());
        bool isDll = true;
        for (size_t i = 0; i < kDll.size(); ++i) {
            char c = tail[i];
            // Only ASCII letters are folded, by hand, so the locale has no say in which names
            // match.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != kDll[i]) isDll = false;
        }
        if (isDll) {
            return "lib" + std::string(name.substr(0, name.size() - kDll.size())) + ".so";
        }
    }
    return std::string(name);
}

using TickFn = uint32_t (*)();

// The process's own timeGetTime, if it exports one. Looked up once.
TickFn ProcessTickFunction() {
    // The answer is kept for the life of the process, null included: a timeGetTime that becomes
    // visible after the first tick is not picked up.
    static const TickFn fn = [] {
        void* sym = dlsym(RTLD_DEFAULT, "timeGetTime");
        TickFn found = nullptr;
        static_assert(sizeof(found) == sizeof(sym));
        // The bytes are copied because dlsym returns an object pointer, which C++ does not promise
        // to convert to a function pointer.
        std::memcpy(&found, &sym, sizeof(found));
        return found;
    }();
    return fn;
}

bool IsUtf8Charset(const char* charset) {
    return std::strcmp(charset, "UTF-8") == 0 || std::strcmp(charset, "utf8") == 0 ||
           std::strcmp(charset, "UTF8") == 0;
}

// Length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char lead) {
    // A lead above 0xF4 fails this test, passes the next and gets 1 there. Continuation bytes and
    // the overlong leads 0xC0 and 0xC1 fall through to the last return.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

ModuleHandle FindLoadedModule(const char* dllName) {
    if (!dllName) return nullptr;
    // RTLD_NOLOAD yields a handle only for a library already resident. Success also takes a
    // reference, which is never given back, so the handle stays valid.
    return dlopen(SharedObjectName(dllName).c_str(), RTLD_NOW | RTLD_NOLOAD);
}

ModuleHandle LoadModule(const char* dllName) {
    if (!dllName) return nullptr;
    return dlopen(SharedObjectName(dllName).c_str(), RTLD_NOW);
}

void* FindSymbol(ModuleHandle module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

// errno belongs to the calling thread and later calls may overwrite it, so read it directly after
// the failure.
uint32_t LastSystemError() { return static_cast<uint32_t>(errno); }

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

void AdviseLargePages(void* start, size_t bytes) {
#ifdef MADV_HUGEPAGE
    madvise(start, bytes, MADV_HUGEPAGE);   // refused advice leaves ordinary pages
#else
    (void)start;
    (void)bytes;
#endif
}

bool LargePagesOnRequest() {
#ifdef MADV_HUGEPAGE
    return true;
#else
    return false;
#endif
}

uint32_t TickMilliseconds() {
    // A clock exported by the process takes precedence, so the library and its host count the same
    // ticks.
    if (TickFn fn = ProcessTickFunction()) return fn();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Computed in 64 bits and cut only on return, which gives the wrap: 4294968 s is 4294968000 ms
    // and returns 704.
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

std::string Utf8ToLocalCodePage(std::string_view utf8) {
    const char* charset = nl_langinfo(CODESET);
    if (!charset || IsUtf8Charset(charset)) return std::string(utf8);

    iconv_t cd = iconv_open(charset, "UTF-8");
    // Without a converter for this charset the text goes back as UTF-8, unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);

    std::string out;
    out.reserve(utf8.size());
    char buffer[64];
    size_t pos = 0;
    while (pos < utf8.size()) {
        // One character at a time, so that a character the charset lacks
        // costs exactly one '?'.
        size_t len = Utf8SequenceLength(static_cast<unsigned char>(utf8[pos]));
        // A sequence cut off by the end of the text is shortened to what is left, so iconv never
        // reads past the view; it reports the incomplete character as an error, which becomes one
        // '?'.
        if (len > utf8.size() - pos) len = utf8.size() - pos;
        char* in = const_cast<char*>(utf8.data() + pos);
        size_t inLeft = len;
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        // iconv moves outPtr past what it wrote, and that distance is the converted length. In
        // ISO-8859-1 the two bytes C3 A9 come out as the single byte E9.
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            out.push_back('?');
        } else {
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
        }
        // Puts the descriptor back in its initial state, so a failed character leaves nothing
        // behind for the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        pos += len;
    }
    iconv_close(cd);
    return out;
}

}  // namespace mova::platform
