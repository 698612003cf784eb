// The thin operating-system layer. Nothing else in the library includes an
// OS header; on Windows these are the real Win32 calls, elsewhere POSIX
// stand-ins with the same behaviour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mova::platform {

using ModuleHandle = void*;

// A module the process has already loaded ("Name.dll"; on POSIX the loaded
// "libName.so"), or null. Never loads anything.
ModuleHandle FindLoadedModule(const char* dllName);

// Loads "Name.dll" (on POSIX "libName.so" from the normal search path), or null.
// Modules found or loaded are never unloaded.
ModuleHandle LoadModule(const char* dllName);

// An exported symbol of a module, or null.
void* FindSymbol(ModuleHandle module, const char* name);

// The last system error code and the process id, as the log shows them.
uint32_t LastSystemError();
uint32_t CurrentProcessId();

// Milliseconds of the system tick counter; wraps modulo 2^32.
uint32_t TickMilliseconds();

// One line for an attached debugger.
void DebuggerOutput(const char* text);

// Whether the path names a regular file that opens for reading (opened and
// closed at once, never waiting). Paths use the library's backslashes; on
// POSIX they are taken as separators, as the hosts take them.
bool FileOpensForReading(const char* path);

// UTF-8 text converted to the local code page; characters the code page
// lacks become the system's replacement character.
std::string Utf8ToLocalCodePage(std::string_view utf8);

// The size and alignment of a block that AdviseLargePages is meant for.
inline constexpr size_t kLargePageBytes = size_t{2} << 20;

// Asks that the pages of a block of the library's own, aligned to
// kLargePageBytes, be backed by large pages where the system gives them on
// request (Linux's transparent huge pages): filling a large block then takes
// one page fault per 2 MiB instead of one per 4 KiB. Only advice: nothing
// else changes, and where it is not taken nothing at all.
void AdviseLargePages(void* start, size_t bytes);

// Whether AdviseLargePages can be taken here at all. Where it cannot, a block
// is not aligned for it either: an alignment of 2 MiB costs up to as much
// address space again per block, which a 32-bit process cannot spare.
bool LargePagesOnRequest();

}  // namespace mova::platform
