/*
 * Turns a count of finished steps into a percentage on standard error. The constructor picks bar
 * or log lines once, Update skips calls that would show nothing new, and Finish ends a bar left
 * open.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace mova::preview {

namespace {
constexpr int kBarWidth = 30;
}

Progress::Progress(const char* what, int total)
    : what_(what), total_(total > 0 ? total : 1), terminal_(isatty(STDERR_FILENO) == 1) {}

// On a terminal the bar is redrawn in place; in a log, a line at every quarter.
void Progress::Update(int done) {
    int percent = done * 100 / total_;
    if (!terminal_) {
        // shown_ starts at -1, and -1 / 25 is 0, so without the second test a first call at 0%
        // would print nothing.
        if (percent / 25 == shown_ / 25 && shown_ >= 0) return;
        shown_ = percent;
        std::fprintf(stderr, "%s %3d%%  %d/%d\n", what_, percent, done, total_);
        return;
    }
    if (percent == shown_ && done != total_) return;
    shown_ = percent;
    char bar[kBarWidth + 1];
    int filled = done * kBarWidth / total_;
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    std::fprintf(stderr, "\r%-6s [%s] %3d%%  %d/%d", what_, bar, percent, done, total_);
    std::fflush(stderr);
    open_ = true;
}

void Progress::Finish() {
    if (open_) std::fputc('\n', stderr);
    open_ = false;
}

}  // namespace mova::preview
