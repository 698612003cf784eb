// Runs the built mova-preview in a folder and keeps what it printed.
#pragma once

#include <string>
#include <vector>

namespace mova::test {

struct ToolRun {
    int nExit = -1;   // the exit status, or -1 when it did not exit normally
    std::string strOut;
    std::string strErr;
};

ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args);

// A relative path as the tool prints it: with backslashes on Windows.
inline std::string NativePath(std::string path) {
#if defined(_WIN32)
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
#endif
    return path;
}

}  // namespace mova::test
