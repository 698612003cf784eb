/*
 * Reads a composition's frame size and length by letting the library parse the file and then
 * copying a few fields off the root node. The file is opened directly first, so that a missing or
 * an empty one gets its own message before the library is asked. The node tree lives only as long
 * as the call; the result holds plain numbers and no pointer into it.
 */
#include "composition_info.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "model/reader.h"
#include "model/tree.h"
#include "null_host.h"

namespace mova::preview {
namespace {

// The root node as the library reads it, through plain files; null when the
// library reads nothing from the file.
struct LoadedRoot {
    Node* pRoot = nullptr;
    explicit LoadedRoot(const std::string& path) {
        bool hasVideo = false;
        pRoot = LoadComposition(null_host::NullHostApi(), path, hasVideo);
    }
    ~LoadedRoot() { DeleteNodeTree(pRoot); }
    // A copy would hold the same root, and both destructors would delete it.
    LoadedRoot(const LoadedRoot&) = delete;
    LoadedRoot& operator=(const LoadedRoot&) = delete;
};

}  // namespace

InfoResult ReadCompositionInfo(const std::string& path, CompositionInfo& out, std::string& error) {
    out = CompositionInfo{};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return InfoResult::Unreadable;
    }
    if (file.peek() == std::ifstream::traits_type::eof()) {
        error = "'" + path + "' is empty";
        return InfoResult::NotXml;
    }
    file.close();
    LoadedRoot loaded(path);
    if (!loaded.pRoot) {
        error = "'" + path + "' is not an XML document";
        return InfoResult::NotXml;
    }
    const Node& root = *loaded.pRoot;
    out.nWidth = root.nWidth;
    out.nHeight = root.nHeight;
    // An endless root leaves fDuration at 0.0, so callers must test bHasTime before they use it.
    out.bHasTime = root.fTime[1] != kEndlessDuration;
    if (out.bHasTime) out.fDuration = root.fTime[1];
    if (out.nWidth < 1 || out.nHeight < 1 || out.nWidth > 16384 || out.nHeight > 16384) {
        error = "'" + path + "' gives no usable size: the root needs \"width\" and \"height\" (1 to 16384)";
        return InfoResult::NoSize;
    }
    return InfoResult::Read;
}

}  // namespace mova::preview
