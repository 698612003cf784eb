/*
 * Finds newly logged lines by remembering how long each file in the log folder was and later
 * reading from that offset on. The folder path is relative, so the working directory has to stay
 * the same for the life of a LogCapture.
 */
#include "log_capture.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace mova::trace {
namespace {

const fs::path kLogFolder = "debug";

std::vector<fs::path> LogFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code overload a missing folder gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(kLogFolder, ec)) {
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

LogCapture::LogCapture() {
    std::error_code ec;
    bFolderExisted_ = fs::is_directory(kLogFolder, ec);
    NoteSizes();
}

LogCapture::~LogCapture() {
    // A folder that was there before is left alone; one created here goes with everything in it.
    if (!bFolderCreated_) return;
    std::error_code ignored;
    fs::remove_all(kLogFolder, ignored);
}

void LogCapture::NoteSizes() {
    mapSizes_.clear();
    for (const fs::path& file : LogFiles()) {
        std::error_code ec;
        std::uintmax_t size = fs::file_size(file, ec);
        if (!ec) mapSizes_[file] = size;
    }
}

bool LogCapture::StartLogging() {
    std::error_code ec;
    if (fs::is_directory(kLogFolder, ec)) return true;
    if (!fs::create_directory(kLogFolder, ec)) return false;
    bFolderCreated_ = true;
    NoteSizes();
    return true;
}

std::vector<std::string> LogCapture::NewLines() const {
    std::vector<std::string> lines;
    for (const fs::path& file : LogFiles()) {
        std::ifstream in(file, std::ios::binary);
        auto known = mapSizes_.find(file);
        // A file with no noted size is new and is read from its beginning.
        if (known != mapSizes_.end()) in.seekg(static_cast<std::streamoff>(known->second));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace mova::trace
