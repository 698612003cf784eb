/*
 * Gives a test its own folder: the constructor creates it and makes it the process's current
 * directory, the destructor goes back and deletes it. The log helpers read what was written under
 * debug and compare messages without their bracketed prefix. The current directory belongs to the
 * whole process, so nested objects must end in reverse order.
 */
#include "work_dir.h"

#include <algorithm>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace mova::test {

WorkDir::WorkDir(const std::string& name, bool withDebugFolder) : previous_(fs::current_path()) {
    // A random suffix keeps concurrent runs of the same suite apart.
    path_ = fs::temp_directory_path() / ("mova-test-" + name + "-" + std::to_string(std::random_device()()));
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    fs::create_directories(path_);
    if (withDebugFolder) fs::create_directories(path_ / "debug");
    fs::current_path(path_);
}

WorkDir::~WorkDir() {
    std::error_code ignored;
    // Leaves before deleting, since Windows refuses to remove a current directory; error codes
    // keep the destructor from throwing.
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<fs::path> WorkDir::LogFiles() const {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing debug folder sets ec and yields the end iterator, so the list stays empty.
    for (const auto& entry : fs::directory_iterator(path_ / "debug", ec)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> WorkDir::LogLines() const {
    std::vector<std::string> lines;
    for (const fs::path& file : LogFiles()) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    return lines;
}

std::string LogMessage(const std::string& line) {
    size_t close = line.find(']');
    return close == std::string::npos ? line : line.substr(close + 1);
}

bool Contains(const std::vector<std::string>& lines, const std::string& message) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return LogMessage(line) == message; });
}

}  // namespace mova::test
