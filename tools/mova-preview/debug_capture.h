// The library writes its diagnostic log only while ./debug exists. The
// previewer makes that folder for the run when there is none (and removes it
// again at the end), so that it can show what the library said about a
// document it refused.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mova::preview {

class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Lines written to ./debug since construction or the previous call.
    std::vector<std::string> NewLines();

private:
    bool created_ = false;
    std::map<std::string, uintmax_t> seen_;   // file name -> bytes already read
};

}  // namespace mova::preview
