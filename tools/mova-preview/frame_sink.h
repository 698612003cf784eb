// Where rendered frames go. OpenFrameSink is the one place that turns an
// output path into a sink: PNG sequences and stills are written here; video
// files come in through the same function.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mova::preview {

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Frames arrive in order: width x height straight-alpha RGBA, rows top first.
    virtual bool Write(const uint8_t* rgba, std::string& error) = 0;
    // After the last frame; the output is complete once it answers true.
    virtual bool Finish(std::string& error) = 0;
    // True when the output holds a single picture: only the first frame is rendered.
    virtual bool Still() const = 0;
};

// Null with `error` set when the path names no output this tool writes, or
// one it cannot write. `withAlpha` keeps the alpha channel where the format
// has one (a transparent background).
std::unique_ptr<FrameSink> OpenFrameSink(const std::string& path, int width, int height, double fps,
                                         bool withAlpha, std::string& error);

// "frames/%04d.png" with 7 gives "frames/0007.png". A pattern has exactly one
// "%d" or "%0Nd" (N at most 9) and "%%" for a percent sign; false otherwise.
bool FormatFramePath(const std::string& pattern, int index, std::string& out);
bool IsFramePattern(const std::string& path);

// Makes the folder that will hold `file` and checks that files can be made
// in it; false with `error` set otherwise.
bool PrepareFolder(const std::string& file, std::string& error);

}  // namespace mova::preview
