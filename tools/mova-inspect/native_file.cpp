/*
 * Checks existence first, then asks for the size without throwing; either failure comes back as
 * -1.
 */
#include "native_file.h"

#include <filesystem>

namespace mova::inspect {

long long FileSize(const std::string& path) {
    std::error_code ec;
    if (!FileExists(path)) return -1;
    auto size = std::filesystem::file_size(NativePath(path), ec);
    return ec ? -1 : static_cast<long long>(size);
}

}  // namespace mova::inspect
