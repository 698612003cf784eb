// The lines the library writes to ./debug while the tool runs. The library
// logs only while that folder exists; the tool creates it only when it needs
// the lines, and removes it again if it was the one that made it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mova::trace {

class LogCapture {
public:
    // Notes whether ./debug exists and how far its files reach now.
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether the library has been logging since the start.
    bool IsLogging() const { return bFolderExisted_; }

    // Creates ./debug, so that the library logs from now on.
    bool StartLogging();

    // Every line written to ./debug since the start (or since StartLogging).
    std::vector<std::string> NewLines() const;

private:
    void NoteSizes();

    bool bFolderExisted_ = false;
    bool bFolderCreated_ = false;
    std::map<std::filesystem::path, std::uintmax_t> mapSizes_;
};

}  // namespace mova::trace
