// The lines the library writes to its diagnostic log (./debug) while a tool
// runs. The library logs only while that folder exists; a tool creates it
// when it needs the lines, and it is removed again at the end if the tool
// was the one that made it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mova::tools {

class LogCapture {
public:
    // Notes whether ./debug exists and how far its files reach now.
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether the library has been logging since the start.
    bool IsLogging() const { return bFolderExisted_; }

    // Creates ./debug when it is missing, so that the library logs from now on.
    bool StartLogging();

    // Every line written to ./debug since the start, StartLogging or the
    // previous call, file by file in name order.
    std::vector<std::string> NewLines();

private:
    void NoteSizes();

    bool bFolderExisted_ = false;
    bool bFolderCreated_ = false;
    std::map<std::filesystem::path, std::uintmax_t> mapRead_;   // bytes already taken, per file
};

}  // namespace mova::tools
