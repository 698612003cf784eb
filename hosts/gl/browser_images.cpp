/*
 * Keeps a table from file path to either decoded pixels or a failure reason, filled by the extern
 * "C" calls and read by ReadImageFile. Nothing is decoded here, so an image has to be added before
 * it is asked for. Adding a path again replaces its earlier outcome.
 */
#include "browser_images.h"

#include <sys/stat.h>

#include <map>
#include <string>

#include "image_file.h"

namespace mova::glhost {
namespace {

struct Decoded {
    Image image;
    // Empty means the image is usable; each add call sets one member and clears the other.
    std::string strFailure;   // set when the browser could not decode it
};

// Process-wide, as the host is; touched only from the page's thread.
std::map<std::string, Decoded>& Images() {
    static std::map<std::string, Decoded> images;
    return images;
}

}  // namespace

bool ReadImageFile(const std::string& path, Image& out, std::string& error) {
    out = Image{};
    auto it = Images().find(path);
    if (it == Images().end()) {
        // stat only picks the message; the file's contents are not read.
        struct stat info {};
        error = stat(path.c_str(), &info) == 0 ? "not an image the browser decodes"
                                                : "no such file among those given to the page";
        return false;
    }
    if (!it->second.strFailure.empty()) {
        error = it->second.strFailure;
        return false;
    }
    out = it->second.image;
    return true;
}

}  // namespace mova::glhost

using mova::glhost::Images;

extern "C" {

void GlHostAddDecodedImage(const char* path, int width, int height, const uint8_t* rgba) {
    if (!path || !rgba || width < 1 || height < 1) return;
    auto& entry = Images()[path];
    entry.strFailure.clear();
    entry.image.width = width;
    entry.image.height = height;
    entry.image.rgba.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

void GlHostAddUndecodedImage(const char* path, const char* reason) {
    if (!path) return;
    auto& entry = Images()[path];
    entry.image = mova::glhost::Image{};
    // An empty reason must be replaced, because an empty strFailure would count as success.
    entry.strFailure = reason && *reason ? reason : "the browser cannot decode it";
}

void GlHostForgetImages(void) { Images().clear(); }

}  // extern "C"
