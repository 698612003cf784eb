// mova-counter-clip OUT.mp4|OUT.gif [--size WxH] [--fps N] [--frames N] [--mpeg4]
//
// Writes the counter clip: synthetic frames of our own, for tests and
// examples that need a video without any outside media.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "counter_clip.h"

namespace {

// Exit status 2 marks a bad command line, while 1 means the clip could not be written.
int Usage() {
    std::fprintf(stderr,
                 "usage: mova-counter-clip OUT.mp4|OUT.gif [--size WxH] [--fps N] "
                 "[--frames N] [--mpeg4]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    // The defaults give three seconds of video: 75 frames at 25 a second.
    int width = 160, height = 96, frames = 75;
    double fps = 25;
    mova::Mp4Codec codec = mova::Mp4Codec::kBest;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text.
        bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--size") == 0 && hasValue) {
            // Both numbers must parse, so 320 alone is refused; the increment steps past the
            // value.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
        } else if (std::strcmp(arg, "--fps") == 0 && hasValue) {
            fps = std::atof(argv[++i]);
        } else if (std::strcmp(arg, "--frames") == 0 && hasValue) {
            // Text that is no number becomes 0 here, which WriteCounterClip then rejects as too
            // few frames.
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(arg, "--mpeg4") == 0) {
            codec = mova::Mp4Codec::kMpeg4;
        } else if (arg[0] != '-' && out.empty()) {
            // Only the first bare argument names the output; a second one is a usage error.
            out = arg;
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();
    std::string error;
    if (!mova::ffvideo::WriteCounterClip(out, width, height, fps, frames, error, codec)) {
        std::fprintf(stderr, "mova-counter-clip: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d frames of %dx%d at %g fps\n", out.c_str(), frames, width, height, fps);
    return 0;
}
