/*
 * Answers the packed-file calls with C streams, the handle being the FILE pointer itself. A handle
 * from a successful open belongs to the caller until PlainFileClose.
 */
#include "plain_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace mova::refhost {
namespace {

FILE* AsFile(VyrPakHandle handle) { return static_cast<FILE*>(handle); }

}  // namespace

int PlainFileOpen(const std::string& path, VyrPakHandle* handle) {
    if (!handle) return -1;
    *handle = nullptr;
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as not
    // regular.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return -1;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    *handle = f;
    return 0;
}

void PlainFileClose(VyrPakHandle handle) {
    if (handle) std::fclose(AsFile(handle));
}

void PlainFileRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    // A short read goes unreported, as the count is dropped.
    if (handle && buffer) std::fread(buffer, size, count, AsFile(handle));
}

void PlainFileSeek(VyrPakHandle handle, long offset, int origin) {
    if (!handle) return;
    // Any origin other than 1 or 2 counts as the start.
    int whence = origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET;
    std::fseek(AsFile(handle), offset, whence);
}

long PlainFileTell(VyrPakHandle handle) { return handle ? std::ftell(AsFile(handle)) : -1; }

}  // namespace mova::refhost
