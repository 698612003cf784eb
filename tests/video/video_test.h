// Helpers of the video tests: a scratch folder, and video
// files read back through libavformat.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mova::test {

// A fresh folder below the system's temporary folder, removed with it.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

struct ReadBackVideo {
    std::string strCodec;     // decoder name: "h264", "mpeg4", "gif"
    int nWidth = 0;
    int nHeight = 0;
    int nPackets = 0;
    std::vector<std::vector<uint8_t>> frames;   // decoded, RGBA, stride width x 4
};

// Every frame of the file's video stream; false when it does not open.
bool ReadBack(const std::string& path, ReadBackVideo& out);

}  // namespace mova::test
