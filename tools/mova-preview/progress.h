// A progress bar on standard error, redrawn in place only when it changes.
#pragma once

namespace mova::preview {

class Progress {
public:
    Progress(const char* what, int total);
    void Update(int done);
    // Ends the bar's line.
    void Finish();

private:
    const char* what_;
    int total_;
    int shown_ = -1;
    bool terminal_;
    bool open_ = false;
};

}  // namespace mova::preview
