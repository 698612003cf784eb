// The Win32 calls the library makes.
#include "platform/platform.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace mova::platform {

ModuleHandle FindLoadedModule(const char* dllName) {
    if (!dllName) return nullptr;
    // Unlike LoadLibraryA below, this takes no reference: the handle is good only while something
    // else keeps the module loaded.
    return reinterpret_cast<ModuleHandle>(::GetModuleHandleA(dllName));
}

ModuleHandle LoadModule(const char* dllName) {
    if (!dllName) return nullptr;
    return reinterpret_cast<ModuleHandle>(::LoadLibraryA(dllName));
}

void* FindSymbol(ModuleHandle module, const char* name) {
    if (!module || !name) return nullptr;
    FARPROC proc = ::GetProcAddress(static_cast<HMODULE>(module), name);
    return reinterpret_cast<void*>(proc);
}

// The value is kept per thread and later system calls may replace it, so read it before making
// another.
uint32_t LastSystemError() { return static_cast<uint32_t>(::GetLastError()); }

uint32_t CurrentProcessId() { return static_cast<uint32_t>(::GetCurrentProcessId()); }

// Large pages are given only to programs with a privilege (Windows) or not
// at all (the browser): ordinary pages.
void AdviseLargePages(void*, size_t) {}
bool LargePagesOnRequest() { return false; }

bool FileOpensForReading(const char* path) {
    if (!path) return false;
    std::FILE* file = std::fopen(path, "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

void DebuggerOutput(const char* text) {
    if (text) ::OutputDebugStringA(text);
}

std::string Utf8ToLocalCodePage(std::string_view utf8) {
    // The copy supplies the terminating null that a string_view need not have; the length of -1
    // below relies on it. Text after an embedded null is therefore not converted.
    std::string source(utf8);
    // Conversion goes through UTF-16, each half in two calls: the first, without a buffer, only
    // measures. The count includes the terminator, so "é" measures 2.
    int wideLength = ::MultiByteToWideChar(CP_UTF8, 0, source.c_str(), -1, nullptr, 0);
    // Even empty text measures 1, so zero means the call failed, and the result is then an empty
    // string.
    if (wideLength <= 0) return std::string();
    // One element beyond the measured length stays zero, so the buffer is terminated whatever the
    // second call writes.
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength) + 1, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, source.c_str(), -1, wide.data(), wideLength);

    int localLength = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (localLength <= 0) return std::string();
    std::vector<char> local(static_cast<size_t>(localLength) + 1, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, local.data(), localLength, nullptr, nullptr);
    // Built from the pointer, not the vector's size, so the string stops at the first null and
    // leaves out the terminator and the spare element.
    return std::string(local.data());
}

}  // namespace mova::platform
