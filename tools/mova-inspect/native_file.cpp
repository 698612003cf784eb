#include "native_file.h"

#include <filesystem>

namespace mova::inspect {

std::string NativePath(const std::string& path) {
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(NativePath(path), ec);
}

long long FileSize(const std::string& path) {
    std::error_code ec;
    if (!FileExists(path)) return -1;
    auto size = std::filesystem::file_size(NativePath(path), ec);
    return ec ? -1 : static_cast<long long>(size);
}

}  // namespace mova::inspect
