/*
 * Keeps or checks golden frames while a headless run renders. SaveCheck writes each frame it is
 * given as a PNG and then a manifest of frames, times and settings; RunCheck holds such a folder,
 * loaded beforehand by LoadCheck, and compares each new frame with its kept one. The run drives
 * both through GoldenFrames: Take once for each index in Frames(), in that order, then Finish,
 * then Report and Status. The order matters because RunCheck pairs frames by position, not by
 * index.
 */
#include "golden_frames.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "frame_sink.h"
#include "png_file.h"

namespace mova::preview {
namespace {

namespace fs = std::filesystem;

std::string InFolder(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

// The time counts from --from, not from zero: with fFrom 2 and 30 fps, index 15 is at 2.5 s.
double FrameSeconds(const Options& o, int index) { return o.fFrom + index / o.fFps; }

class SaveCheck final : public GoldenFrames {
public:
    SaveCheck(const Options& o, const RunPlan& plan, std::vector<int> frames)
        : folder_(o.strSaveCheck), frames_(std::move(frames)), withAlpha_(o.background.a < 255),
          width_(plan.nWidth), height_(plan.nHeight) {
        manifest_.strTool = ToolName();
        manifest_.strComposition = o.strComposition;
        manifest_.nWidth = plan.nWidth;
        manifest_.nHeight = plan.nHeight;
        manifest_.fScale = o.fScale;
        manifest_.fFps = o.fFps;
        manifest_.fFrom = o.fFrom;
        manifest_.background = o.background;
        manifest_.strVideoFolder1 = o.strVideoFolder1;
        manifest_.strVideoFolder2 = o.strVideoFolder2;
        // Reads the member frames_, as the parameter has been moved from by now.
        for (int k : frames_) manifest_.vecFrames.push_back({k, FrameSeconds(o, k)});
    }

    const std::vector<int>& Frames() const override { return frames_; }

    // Written as the frame sink writes a sequence: opaque frames without alpha.
    bool Take(int index, const uint8_t* rgba, std::string& error) override {
        return tools::WritePngFile(InFolder(folder_, CheckFrameName(index)), width_, height_, rgba, withAlpha_, error);
    }

    // The manifest last: a run cut short leaves none that lists missing frames.
    bool Finish(std::string& error) override {
        const std::string path = InFolder(folder_, kCheckManifestName);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << FormatManifest(manifest_);
        out.close();
        // The stream keeps a failure from opening, writing or the closing flush, so this one test
        // after close() covers all three. `error` must come in empty, since the result is read
        // from it.
        if (!out) error = "cannot write '" + path + "'";
        return error.empty();
    }

    void Report() const override {
        std::printf("mova-preview: %zu golden frames: %s (%s lists them)\n", frames_.size(), folder_.c_str(),
                    kCheckManifestName);
    }

    int Status() const override { return 0; }

private:
    std::string folder_;
    std::vector<int> frames_;
    bool withAlpha_;
    int width_, height_;
    CheckManifest manifest_;
};

class RunCheck final : public GoldenFrames {
public:
    RunCheck(const Options& o, const RunPlan& plan, KeptCheck kept)
        : kept_(std::move(kept)), opaque_(o.background.a == 255), width_(plan.nWidth), height_(plan.nHeight) {
        for (const CheckFrame& f : kept_.manifest.vecFrames) frames_.push_back(f.nIndex);
        // A difference image of an earlier check is no word on this one.
        std::error_code ec;
        const fs::path diff = fs::path(kept_.strFolder) / "diff";
        // With an error code passed, a file that is not there does not throw; what `ec` says is
        // ignored.
        for (int k : frames_) fs::remove(diff / CheckFrameName(k), ec);
        fs::remove(diff, ec);   // only when empty
    }

    const std::vector<int>& Frames() const override { return frames_; }

    bool Take(int index, const uint8_t* rgba, std::string& error) override {
        // Each Take that succeeds adds exactly one line, so the number of lines is the position of
        // this frame in the manifest and in vecFrames. A path that returned true without adding a
        // line would shift all later comparisons.
        const size_t at = lines_.size();
        // A copy, because the alpha is overwritten below and the caller's buffer is const.
        Image now{width_, height_, std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(width_) * height_ * 4)};
        // The kept PNG of an opaque run has no alpha: read back, it is opaque.
        for (size_t i = 3; opaque_ && i < now.rgba.size(); i += 4) now.rgba[i] = 255;
        const Image& was = kept_.vecFrames[at];
        char head[96];
        std::snprintf(head, sizeof(head), "frame %d at %.3f s: ", index, kept_.manifest.vecFrames[at].fSeconds);
        ImageDifference d = CompareImages(was, now);
        // "ok" means within the tolerances of image_compare.h, not identical byte for byte.
        if (Matches(d, was)) {
            lines_.push_back(std::string(head) + "ok");
            return true;
        }
        // A differing frame is a result and not an error: Take still returns true, so the run goes
        // on and the later frames are compared too. False is kept for a difference image that
        // cannot be written.
        ++differing_;
        // Handled before the difference image, which would be empty for two sizes.
        if (!d.bSameSize) {
            lines_.push_back(std::string(head) + "differs: the frame is " + Size(now) + ", the kept one " +
                             Size(was));
            return true;
        }
        const std::string path = InFolder(InFolder(kept_.strFolder, "diff"), CheckFrameName(index));
        Image diff = DifferenceImage(was, now);
        // Written without alpha, as DifferenceImage makes every pixel opaque.
        if (!PrepareFolder(path, error) || !tools::WritePngFile(path, diff.nWidth, diff.nHeight, diff.rgba.data(), false, error))
            return false;
        lines_.push_back(std::string(head) + "differs: " + std::to_string(d.nOver) + " pixels off by more than " +
                         std::to_string(kChannelTolerance) + ", max delta " + std::to_string(d.nMaxDelta) +
                         "; difference image " + path);
        return true;
    }

    bool Finish(std::string&) override { return true; }

    void Report() const override {
        for (const std::string& line : lines_) std::printf("mova-preview: %s\n", line.c_str());
        if (differing_ == 0) {
            std::printf("mova-preview: check %s: all %zu frames match\n", kept_.strFolder.c_str(), lines_.size());
        } else {
            std::printf("mova-preview: check %s: %d of %zu frames differ\n", kept_.strFolder.c_str(), differing_,
                        lines_.size());
        }
    }

    // Takes effect only after a run that finished; an output error ends the run with its own
    // status before this is asked.
    int Status() const override { return differing_ > 0 ? 1 : 0; }

private:
    static std::string Size(const Image& image) {
        return std::to_string(image.nWidth) + "x" + std::to_string(image.nHeight);
    }

    KeptCheck kept_;
    bool opaque_;
    int width_, height_;
    std::vector<int> frames_;
    std::vector<std::string> lines_;
    int differing_ = 0;
};

}  // namespace

bool LoadCheck(const std::string& folder, KeptCheck& out, std::string& error) {
    // Starts from an empty KeptCheck, so nothing of an earlier load stays. After a failure `out`
    // may be partly filled and is not to be used.
    out = KeptCheck{};
    out.strFolder = folder;
    const std::string path = InFolder(folder, kCheckManifestName);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read '" + path + "': --save-check " + folder + " writes it";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ParseManifest(text.str(), out.manifest, error)) {
        // The parser's message does not have to know the file, so the path is put in front of it
        // here.
        error = "'" + path + "' " + error;
        return false;
    }
    // Images are added in manifest order, which gives each entry of manifest.vecFrames its image
    // at the same position; RunCheck::Take relies on that.
    for (const CheckFrame& f : out.manifest.vecFrames) {
        Image image;
        if (!tools::ReadPngFile(InFolder(folder, CheckFrameName(f.nIndex)), image.nWidth, image.nHeight, image.rgba, error))
            return false;
        out.vecFrames.push_back(std::move(image));
    }
    return true;
}

// Frames an earlier --save-check kept in the folder that this one does not
// keep would be carried along with it, unchecked.
void RemoveOldFrames(const std::string& folder, const std::vector<int>& frames) {
    std::ifstream in(InFolder(folder, kCheckManifestName), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    CheckManifest old;
    std::string unused;
    // Without a readable manifest nothing is removed: only files that an earlier manifest names
    // are taken for old frames, and others in the folder stay.
    if (!in || !ParseManifest(text.str(), old, unused)) return;
    std::error_code ec;
    for (const CheckFrame& f : old.vecFrames) {
        // With 0, 10 and 20 kept before and 0, 15 and 30 now, the files of 10 and 20 go; that of 0
        // stays until Take writes it anew.
        if (std::find(frames.begin(), frames.end(), f.nIndex) == frames.end())
            fs::remove(InFolder(folder, CheckFrameName(f.nIndex)), ec);
    }
}

std::unique_ptr<GoldenFrames> OpenSaveCheck(const Options& o, const RunPlan& plan, std::vector<int> frames,
                                            std::string& error) {
    // The folder is prepared before the old manifest in it is looked at, and `frames` is moved
    // away only after RemoveOldFrames has read it.
    if (!PrepareFolder(InFolder(o.strSaveCheck, kCheckManifestName), error)) return nullptr;
    RemoveOldFrames(o.strSaveCheck, frames);
    return std::make_unique<SaveCheck>(o, plan, std::move(frames));
}

std::unique_ptr<GoldenFrames> OpenCheck(const Options& o, const RunPlan& plan, KeptCheck kept) {
    return std::make_unique<RunCheck>(o, plan, std::move(kept));
}

}  // namespace mova::preview
