/*
 * Turns an output path into a sink that stores rendered frames. OpenFrameSink chooses by the file
 * ending, checks the frame pattern and prepares the folder before it builds anything, so a bad
 * path is reported before the first frame is written. PngSink then makes one file per Write,
 * numbering them through FormatFramePath, while .mp4 and .gif go to the video sink where the build
 * has one.
 */
#include "frame_sink.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "png_file.h"
#ifdef MOVA_PREVIEW_VIDEO
#include "video_sink.h"
#endif

namespace mova::preview {
namespace {

namespace fs = std::filesystem;

// Ignores ASCII case in the text only, so `tail` has to be given in lower case: "A.PNG" ends with
// ".png".
bool EndsWith(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = text[text.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}


class PngSink final : public FrameSink {
public:
    PngSink(std::string pattern, int width, int height, bool withAlpha, bool still)
        : pattern_(std::move(pattern)), width_(width), height_(height), withAlpha_(withAlpha), still_(still) {}

    bool Write(const uint8_t* rgba, std::string& error) override {
        std::string path = pattern_;
        // The result is not checked here because OpenFrameSink has already refused patterns that
        // do not format.
        if (!still_) FormatFramePath(pattern_, index_, path);
        // Advances before the write, so a frame that fails still uses up its number.
        ++index_;
        return tools::WritePngFile(path, width_, height_, rgba, withAlpha_, error);
    }
    // Each Write completes its own file, which leaves nothing to flush.
    bool Finish(std::string&) override { return true; }
    bool Still() const override { return still_; }

private:
    std::string pattern_;
    int width_;
    int height_;
    bool withAlpha_;
    bool still_;
    int index_ = 0;
};

}  // namespace

bool PrepareFolder(const std::string& file, std::string& error) {
    fs::path folder = fs::path(file).parent_path();
    // A bare file name has no parent path and means the current folder.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An existing folder is no error for create_directories, so `ec` and the folder test decide,
    // not its return value.
    if (ec || !fs::is_directory(folder, ec)) {
        error = "cannot write '" + file + "': cannot make the folder '" + folder.string() + "'" +
                (ec ? ": " + ec.message() : "");
        return false;
    }
    if (access(folder.string().c_str(), W_OK) != 0) {
        error = "cannot write '" + file + "': the folder '" + folder.string() + "' is not writable";
        return false;
    }
    return true;
}

// Accepts only its own small grammar and so never passes a user's path to printf as a format.
// `out` is assigned at the very end and keeps its old value on failure.
bool FormatFramePath(const std::string& pattern, int index, std::string& out) {
    std::string result;
    int numbers = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            result.push_back(pattern[i]);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            result.push_back('%');
            ++i;
            continue;
        }
        size_t j = i + 1;
        int width = 0;
        if (j < pattern.size() && pattern[j] == '0') {
            ++j;
            // One digit from 1 to 9 must follow the 0, so "%0d" fails here and "%012d" fails
            // below, where a 'd' is expected after the 1.
            if (j >= pattern.size() || pattern[j] < '1' || pattern[j] > '9') return false;
            width = pattern[j++] - '0';
        }
        if (j >= pattern.size() || pattern[j] != 'd') return false;
        std::string digits = std::to_string(index);
        // The width is a minimum: "%04d" turns 7 into "0007" but leaves 12345 whole.
        if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
        result += digits;
        ++numbers;
        i = j;
    }
    // Without a number every frame would land in the same file; with two the name would be
    // ambiguous to read.
    if (numbers != 1) return false;
    out = result;
    return true;
}

bool IsFramePattern(const std::string& path) {
    std::string unused;
    return FormatFramePath(path, 0, unused);
}

std::unique_ptr<FrameSink> OpenFrameSink(const std::string& path, int width, int height, double fps,
                                         bool withAlpha, std::string& error) {
    if (EndsWith(path, ".png")) {
        // One percent sign is enough to make the path a pattern, so a still named "100%%.png" is
        // refused for having no frame number.
        bool pattern = path.find('%') != std::string::npos;
        if (pattern && !IsFramePattern(path)) {
            error = "'" + path + "' is no frame pattern: use one %d or %0Nd, such as frames/%04d.png";
            return nullptr;
        }
        std::string first = path;
        // The folder itself may contain the number, so it is prepared under the name that frame 0
        // will get.
        if (pattern) FormatFramePath(path, 0, first);
        if (!PrepareFolder(first, error)) return nullptr;
        return std::make_unique<PngSink>(path, width, height, withAlpha, !pattern);
    }
    if (EndsWith(path, ".mp4") || EndsWith(path, ".gif")) {
#ifdef MOVA_PREVIEW_VIDEO
        if (!PrepareFolder(path, error)) return nullptr;
        return OpenVideoSink(path, width, height, fps, error);
#elif defined(_WIN32)
        (void)fps;
        error = "'" + path + "': MP4 and GIF output need FFmpeg, which the Windows build does not have; "
                "use frames/%04d.png";
        return nullptr;
#else
        (void)fps;
        error = "'" + path + "': this build has no video writer (FFmpeg's development packages were "
                "missing when it was configured); use frames/%04d.png";
        return nullptr;
#endif
    }
    error = "'" + path + "': the output must end in .png (a frame pattern or a still), .mp4 or .gif";
    return nullptr;
}

}  // namespace mova::preview
