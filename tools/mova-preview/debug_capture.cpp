/*
 * Hands out the lines added to the files in the debug folder since the last call. The constructor
 * makes the folder if needed and reads past whatever is already there; NewLines then keeps a byte
 * offset per file name. The destructor removes the folder only if this object made it.
 */
#include "debug_capture.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace mova::preview {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = "debug";

}  // namespace

DebugCapture::DebugCapture() {
    std::error_code ec;
    if (!fs::exists(kFolder, ec)) {
        created_ = fs::create_directory(kFolder, ec);
    }
    NewLines();   // what was there before this run is not ours
}

DebugCapture::~DebugCapture() {
    if (!created_) return;
    std::error_code ec;
    fs::remove_all(kFolder, ec);
}

std::vector<std::string> DebugCapture::NewLines() {
    std::vector<std::string> lines;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(kFolder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string name = entry.path().filename().string();
        uintmax_t& offset = seen_[name];
        std::ifstream file(entry.path(), std::ios::binary);
        file.seekg(static_cast<std::streamoff>(offset));
        std::string line;
        while (std::getline(file, line)) {
            // Counted before the '\r' is dropped, since the offset is in file bytes: "ab\r\n"
            // advances it by 3 + 1 = 4.
            offset += line.size() + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace mova::preview
