// The files layers name: images and textures under the resource folder,
// videos there or in the video folders, and the size of a video's frames.
#include "content_checks.h"
#include "model/resource_path.h"
#include "native_file.h"
#include "render/node_resources.h"

namespace mova::inspect {
namespace {

void Add(Inspection& inspection, Severity severity, const char* code, int index, const std::string& reason) {
    // The scan's layers and the inspection's nodes are indexed alike, so a node's index also finds
    // its line: that of its "file_name" element, or the layer's own if it has none.
    const ScanLayer& scanned = inspection.scan.vecLayers[static_cast<size_t>(index)];
    AddFinding(inspection.vecFindings, severity, code, inspection.options.strDocument,
               LineOf(scanned, "file_name"), index, reason);
}

// Where the player looks for a video, in its order: the second folder, the
// first, then the name itself (an empty folder gives the name alone).
std::vector<std::string> VideoCandidates(const Session& s, const std::string& path) {
    // With second folder "b", first folder "a" and path "v", the list is "b\v", "a\v", "v". Empty
    // folders yield "v" more than once, which is harmless to the search because it stops at the
    // first hit.
    std::vector<std::string> candidates;
    for (const std::string* folder : {&s.strVideoFolder2, &s.strVideoFolder1}) {
        candidates.push_back(folder->empty() ? path : *folder + "\\" + path);
    }
    candidates.push_back(path);
    return candidates;
}

std::string Joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        std::string native = NativePath(path);
        // Paths are compared in native form, so candidates that differ only before conversion
        // count as the same; with both folders empty the three equal candidates are listed once.
        if (text.find(native) != std::string::npos) continue;
        text += (text.empty() ? "" : ", ") + native;
    }
    return text;
}

void CheckImage(Inspection& inspection, int index, Node& node) {
    const Session& s = inspection.session;
    // The host refuses a bitmap or texture whose file is missing, and the
    // resource pass then holds the clock.
    const bool flat = IsFlat(node, s.pRoot);
    // A null pointer is the only sign of a missing file here: the disk is not searched again, so
    // this depends on the node's resources having been requested from the host beforehand.
    if (flat ? node.pBitmap != nullptr : node.pTexture != nullptr) return;
    Add(inspection, Severity::kError, "missing-file", index,
        std::string(flat ? "image " : "texture ") + node.strFileName + " not found (looked for " +
            NativePath(ResourcePath(s.strResourceFolder, node.strFileName)) +
            "): the game holds playback at the start while it is missing");
}

void CheckVideoSize(Inspection& inspection, int index, const Node& node, const std::string& file,
                    const VideoModule& module) {
    // Without a module the size can't be known either way, so this is only information and the
    // layer isn't counted as faulty.
    if (!module.bLoaded) {
        Add(inspection, Severity::kInfo, "video-unchecked", index,
            "frame size of " + node.strFileName + " not checked: no video module (" + module.strName + ")");
        return;
    }
    // The probe can fail in two ways, file not opened or opened without a frame. Both are handled
    // before the sizes are compared, since only a delivered frame has a size to compare.
    FrameSize size = ProbeFrameSize(module, NativePath(file));
    if (!size.bOpened || !size.bFrame) {
        Add(inspection, Severity::kError, "video-unreadable", index,
            "the video module " + std::string(size.bOpened ? "gives no frame of " : "cannot open ") +
                NativePath(file) + ": the layer never shows");
    } else if (size.nWidth != node.nWidth || size.nHeight != node.nHeight) {
        Add(inspection, Severity::kError, "video-size", index,
            "frames of " + node.strFileName + " are " + std::to_string(size.nWidth) + " x " +
                std::to_string(size.nHeight) + ", the layer " + std::to_string(node.nWidth) + " x " +
                std::to_string(node.nHeight) + ": a frame of another size is never shown");
    }
}

void CheckVideo(Inspection& inspection, int index, const Node& node, const VideoModule& module) {
    const Session& s = inspection.session;
    std::vector<std::string> candidates =
        VideoCandidates(s, ResourcePath(s.strResourceFolder, node.strFileName));
    for (const std::string& candidate : candidates) {
        // Only the first existing candidate is probed. If its frames have the wrong size, a
        // fitting file further down the list is not considered, because the search order has
        // already settled which one is used.
        if (FileExists(candidate)) return CheckVideoSize(inspection, index, node, candidate, module);
    }
    Add(inspection, Severity::kError, "missing-file", index,
        "video " + node.strFileName + " not found (looked for " + Joined(candidates) +
            "): the layer never shows");
}

}  // namespace

// Nodes may be null and are skipped, but i still counts them, which keeps the index in step with
// the scanned layers. Groups and cameras get no file check.
void CheckFiles(Inspection& inspection, const VideoModule& module) {
    for (size_t i = 0; i < inspection.vecNodes.size(); ++i) {
        Node* node = inspection.vecNodes[i];
        if (!node) continue;
        LayerKind kind = KindOf(*node);
        if (kind == LayerKind::kImage) CheckImage(inspection, static_cast<int>(i), *node);
        if (kind == LayerKind::kVideo) CheckVideo(inspection, static_cast<int>(i), *node, module);
    }
}

}  // namespace mova::inspect
