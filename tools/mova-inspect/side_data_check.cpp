/*
 * Works out how many entries a block of the side data file yields and reports blocks that are
 * empty, cut short or out of range. The first call of Block opens the file through Open, and the
 * handle then serves later calls until the destructor closes it. Without a file, Block just notes
 * who asked, and Finish, which belongs after the last Block call, makes one finding of those
 * notes.
 */
#include "side_data_check.h"

#include <string_view>

#include "model/data_file.h"
#include "native_file.h"

namespace mova::inspect {
namespace {

std::string FileNameOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// Touches no file: a document that asks for no block never opens the side data, and so gets no
// finding about a missing one.
SideDataCheck::SideDataCheck(std::string documentFile, std::string sideDataPath)
    : strDocument_(std::move(documentFile)), strPath_(std::move(sideDataPath)) {}

SideDataCheck::~SideDataCheck() {
    if (pFile_) std::fclose(pFile_);
}

bool SideDataCheck::Open() {
    if (!bTried_) {
        // Set before the attempt, so that a failure is remembered and not retried for each block.
        bTried_ = true;
        nSize_ = FileSize(strPath_);
        if (nSize_ >= 0) pFile_ = std::fopen(NativePath(strPath_).c_str(), "rb");
    }
    return pFile_ != nullptr;
}

size_t SideDataCheck::Block(int32_t offset, size_t entrySize, long line, int layer,
                            std::vector<Finding>& findings) {
    if (!Open()) {
        // Stored with the first line alone, so that the layer matches vecMissedLines_.front() in
        // Finish.
        if (vecMissedLines_.empty()) nFirstMissedLayer_ = layer;
        vecMissedLines_.push_back(line);
        return 0;
    }
    const std::string name = FileNameOf(strPath_);
    unsigned char countBytes[4];
    // The sum is widened first, as an offset near the int32_t limit would overflow. In a 100-byte
    // file, offset 96 still has room for the count and 97 does not.
    if (offset < 0 || static_cast<long long>(offset) + 4 > nSize_ ||
        std::fseek(pFile_, offset, SEEK_SET) != 0 || std::fread(countBytes, 1, 4, pFile_) != 4) {
        AddFinding(findings, Severity::kError, "side-data-past-end", strDocument_, line, layer,
                   "block at offset " + std::to_string(offset) + " lies past the end of " + name + " (" +
                       std::to_string(nSize_) + " bytes): nothing is read");
        return 0;
    }
    auto count = static_cast<int32_t>(DataWordAt(countBytes));
    if (count <= 0) {
        AddFinding(findings, Severity::kInfo, "side-data-empty", strDocument_, line, layer,
                   "block at offset " + std::to_string(offset) + " of " + name + " holds no entries");
        return 0;
    }
    // Not negative, since the range test above left at least the four count bytes. With 100 bytes,
    // offset 40 and entries of 16, 56 / 16 gives 3, so a count of 5 yields 3.
    auto held = static_cast<unsigned long long>(nSize_ - offset - 4) / entrySize;
    if (static_cast<unsigned long long>(count) > held) {
        AddFinding(findings, Severity::kError, "side-data-past-end", strDocument_, line, layer,
                   "block at offset " + std::to_string(offset) + " counts " + std::to_string(count) +
                       " entries, but " + name + " holds " + std::to_string(held) +
                       " after it: " + (held == 0 ? std::string("nothing is read") : "only those are read"));
        return static_cast<size_t>(held);
    }
    return static_cast<size_t>(count);
}

void SideDataCheck::Finish(std::vector<Finding>& findings) {
    if (vecMissedLines_.empty()) return;
    std::string reason = "side data file " + FileNameOf(strPath_) + " not found: ";
    size_t others = vecMissedLines_.size() - 1;
    reason += others == 0
                  ? "this element takes its data from it and gets none"
                  : "this element and " + std::to_string(others) +
                        (others == 1 ? " other take" : " others take") + " their data from it and get none";
    AddFinding(findings, Severity::kError, "side-data-missing", strDocument_, vecMissedLines_.front(),
               nFirstMissedLayer_, reason);
}

}  // namespace mova::inspect
