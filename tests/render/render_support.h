// Running mova-preview for one frame and reading what it wrote.
#pragma once

#include <filesystem>
#include <string>

#include "image_compare.h"

namespace mova::test {

using preview::CompareImages;
using preview::Describe;
using preview::Image;
using preview::ImageDifference;
using preview::Matches;

// A fresh folder under the temporary directory, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& name);
    ~TempFolder();
};

// Frame `frame` at 25 frames per second of `composition`, rendered headless
// in `folder`. False with `error` set when the tool failed.
bool RenderFrame(const std::filesystem::path& composition, int frame, const std::filesystem::path& folder,
                 Image& out, std::string& error);

}  // namespace mova::test
