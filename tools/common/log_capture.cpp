/*
 * Hands out the text appended to the files of the log folder by keeping, per file, the byte offset
 * read so far. NoteSizes moves those offsets to the present ends, and NewLines reads on from them
 * and advances them. The folder path is relative, so the working directory must stay the same for
 * the object's lifetime.
 */
#include "log_capture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace mova::tools {
namespace {

const fs::path kLogFolder = "debug";

std::vector<fs::path> LogFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kLogFolder, ec)) {
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    // A directory is iterated in no specified order; sorting makes the order of the lines
    // repeatable.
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
    // A folder that was there before is left alone, with whatever it holds.
    if (!bFolderCreated_) return;
    std::error_code ignored;
    fs::remove_all(kLogFolder, ignored);
}

void LogCapture::NoteSizes() {
    mapRead_.clear();
    for (const fs::path& file : LogFiles()) {
        std::error_code ec;
        std::uintmax_t size = fs::file_size(file, ec);
        if (!ec) mapRead_[file] = size;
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

std::vector<std::string> LogCapture::NewLines() {
    std::vector<std::string> lines;
    for (const fs::path& file : LogFiles()) {
        std::ifstream in(file, std::ios::binary);
        // A file that appeared since the last call is inserted here with offset 0, so it is read
        // from its beginning.
        std::uintmax_t& read = mapRead_[file];
        in.seekg(static_cast<std::streamoff>(read));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        read += text.size();
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            // Binary mode keeps the byte counts exact but leaves the CR in: "a\r\nb" yields "a"
            // and "b".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            start = end + 1;
        }
    }
    return lines;
}

}  // namespace mova::tools
