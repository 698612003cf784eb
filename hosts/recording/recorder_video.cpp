// The recorded video instance and its frame, and the calls that script them.
#include "recorder_state.h"

namespace mova::recording {

VyrTruth RecordedVideo::Open(const char* path, int flags) {
    State& s = St();
    std::string name = path ? path : "";
    bool refused = false;
    for (const std::string& r : s.videoScript.refused) {
        // An entry of * refuses whatever path comes in; other entries must equal the name exactly.
        if (r == "*" || r == name) refused = true;
    }
    // A refused open leaves videoOpen untouched, so a video opened earlier still counts as open in
    // HasOpenVideo.
    if (!refused) s.videoOpen = name;
    RECORD("video.Open(" + Quote(path) + Format(", %d) -> %d", flags, refused ? 0 : 1));
    During("video.Open");
    return Truth(!refused);
}
void RecordedVideo::Close() {
    St().videoOpen.clear();
    RECORD("video.Close()");
}
void RecordedVideo::Play(int flags) {
    RECORD(Format("video.Play(%d)", flags));
    During("video.Play");
}
void RecordedVideo::Pause() { RECORD("video.Pause()"); }
VyrTruth RecordedVideo::SkipFrame() {
    bool skip = St().videoScript.skipFrame;
    RECORD(Format("video.SkipFrame() -> %d", skip ? 1 : 0));
    return Truth(skip);
}
VyrVideoFrame* RecordedVideo::LockFrame() {
    if (!St().videoScript.frameAvailable) {
        RECORD("video.LockFrame() -> null");
        return nullptr;
    }
    RECORD("video.LockFrame() -> frame");
    // Each successful lock hands out the same frame, which the shared state owns; UnlockFrame only
    // records the call.
    return &St().frame;
}
void RecordedVideo::UnlockFrame() { RECORD("video.UnlockFrame()"); }
void RecordedVideo::SeekMilliseconds(int position) { RECORD(Format("video.Seek(%d)", position)); }
VyrTruth RecordedVideo::HasOpenVideo() {
    const State& s = St();
    // Negative readiness follows what Open and Close left in videoOpen; otherwise the scripted
    // answer wins, so readiness 1 says yes with nothing open.
    bool open = s.videoScript.readiness < 0 ? !s.videoOpen.empty() : s.videoScript.readiness != 0;
    RECORD(Format("video.HasOpenVideo() -> %d", open ? 1 : 0));
    return Truth(open);
}
VyrTruth RecordedFrame::GetData(int* width, int* height, void** pixels) {
    static uint32_t pixel = 0xffffffffu;
    const VideoScript& script = St().videoScript;
    if (!script.frameFilled) {
        RECORD("frame.GetData() -> 0");
        return 0;
    }
    if (width) *width = script.frameSize[0];
    if (height) *height = script.frameSize[1];
    // With nullPixels set the call still answers true and reports a size, so success alone does
    // not promise pixels.
    if (pixels) *pixels = script.nullPixels ? nullptr : &pixel;
    RECORD(Format("frame.GetData() -> 1 %dx%d%s", script.frameSize[0], script.frameSize[1],
                  script.nullPixels ? " null" : ""));
    During("frame.GetData");
    return Truth(true);
}

}  // namespace mova::recording

using namespace mova::recording;

extern "C" {

VyrVideoDecoder* RecVideoInstance(void) {
    RECORD("VyrVideoInstance() -> video");
    return &St().video;
}

// Only the call is recorded: the instance lives in the shared state, so its open name and script
// stay as they were.
void RecVideoInstanceDestroy(void) { RECORD("VyrVideoInstanceDestroy()"); }

void RecVideoRefuseOpen(const char* path, int refuse) {
    if (!path) return;
    auto& refused = St().videoScript.refused;
    // Removing the path first keeps it listed at most once: refusing a.mp4 twice and then allowing
    // it once leaves no entry. Allowing one path does not lift a * entry.
    std::erase(refused, std::string(path));
    if (refuse) refused.emplace_back(path);
}

// Folds the answer into three values: -5 becomes -1, 0 stays 0 and 7 becomes 1.
void RecVideoSetReadiness(int answer) { St().videoScript.readiness = answer < 0 ? -1 : answer != 0; }

void RecVideoSetFrames(int skip, int available) {
    VideoScript& script = St().videoScript;
    script.skipFrame = skip != 0;
    script.frameAvailable = available != 0;
}

void RecVideoSetFrame(int filled, int width, int height, int nullPixels) {
    VideoScript& script = St().videoScript;
    script.frameFilled = filled != 0;
    script.frameSize[0] = width;
    script.frameSize[1] = height;
    script.nullPixels = nullPixels != 0;
}

}  // extern "C"
