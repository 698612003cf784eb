// The blocks of the side data file that the document's "data" attributes
// name, checked the way the reader takes them: a block whose count runs past
// the end of the file gives only the entries the file holds, one past the
// end gives nothing, and a missing file gives nothing to anyone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "finding.h"

namespace mova::inspect {

class SideDataCheck {
public:
    SideDataCheck(std::string documentFile, std::string sideDataPath);
    ~SideDataCheck();
    SideDataCheck(const SideDataCheck&) = delete;
    SideDataCheck& operator=(const SideDataCheck&) = delete;

    // The entries the reader takes from the block at `offset`; a block it
    // cannot take whole is reported against the element at `line`.
    size_t Block(int32_t offset, size_t entrySize, long line, int layer, std::vector<Finding>& findings);

    // One finding for a missing file, at the first element that needed it.
    void Finish(std::vector<Finding>& findings);

private:
    bool Open();

    std::string strDocument_;
    std::string strPath_;
    bool bTried_ = false;
    std::FILE* pFile_ = nullptr;
    long long nSize_ = 0;
    std::vector<long> vecMissedLines_;  // elements that found no file
    int nFirstMissedLayer_ = -1;
};

}  // namespace mova::inspect
