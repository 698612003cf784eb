// Golden frames of an author's own composition: --save-check keeps chosen
// frames of a run in a folder, --check renders them again with the kept
// settings and says which ones differ, with a difference image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check_manifest.h"
#include "image_compare.h"
#include "options.h"
#include "run_plan.h"

namespace mova::preview {

// An output of a headless run, next to the frame sink and the sheet.
class GoldenFrames {
public:
    virtual ~GoldenFrames() = default;
    // The frames of the run it takes, ascending.
    virtual const std::vector<int>& Frames() const = 0;
    // Frame `index`: plan-sized straight-alpha RGBA, rows top first.
    virtual bool Take(int index, const uint8_t* rgba, std::string& error) = 0;
    virtual bool Finish(std::string& error) = 0;
    // What it did, on standard output, after the run's summary.
    virtual void Report() const = 0;
    // The process's exit status once finished: 1 when a frame differs.
    virtual int Status() const = 0;
};

// A folder read back for --check.
struct KeptCheck {
    std::string strFolder;
    CheckManifest manifest;
    std::vector<Image> vecFrames;   // one for each of manifest.vecFrames
};

// False with `error` set when the folder has no readable manifest or a frame
// it lists cannot be read.
bool LoadCheck(const std::string& folder, KeptCheck& out, std::string& error);

// Null with `error` set when the folder cannot be made or written.
std::unique_ptr<GoldenFrames> OpenSaveCheck(const Options& options, const RunPlan& plan, std::vector<int> frames,
                                            std::string& error);
std::unique_ptr<GoldenFrames> OpenCheck(const Options& options, const RunPlan& plan, KeptCheck kept);

}  // namespace mova::preview
