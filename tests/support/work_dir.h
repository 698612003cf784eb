// A fresh working directory for a test, with or without the log folder, and
// helpers to read what the library wrote there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mova::test {

class WorkDir {
public:
    // Enters a new empty folder named after `name` below the system's
    // temporary folder; `withDebugFolder` creates ./debug in it.
    explicit WorkDir(const std::string& name, bool withDebugFolder = true);
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Every line of every file in ./debug, in file-name order.
    std::vector<std::string> LogLines() const;
    std::vector<std::filesystem::path> LogFiles() const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The message part of a log line ("[9:5:3]text" -> "text").
std::string LogMessage(const std::string& line);

bool Contains(const std::vector<std::string>& lines, const std::string& message);

}  // namespace mova::test
