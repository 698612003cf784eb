#include "model/data_file.h"

#include <cstring>

#include "log/log.h"

namespace mova {

void OpenDataFile(DataFile& file, const HostApi& host, const std::string& path) {
    CloseDataFile(file);
    file.pHost = &host;
    VyrPakHandle handle = nullptr;
    if (host.PakFOpen(path.c_str(), &handle) != 0) {
        Log("mova read file:%s failed", path.c_str());
        return;
    }
    if (!handle) return;
    file.hFile = handle;
    // The size bounds every later read, so that no count or offset from the
    // document can send a read or an allocation past the end of the file.
    file.extent = MeasurePakFile(host, handle);
    unsigned char header[4] = {0, 0, 0, 0};
    if (ReadDataBytes(file, 0, header, sizeof(header)) == sizeof(header)) {
        file.nHeader = DataWordAt(header);
    }
}

size_t ReadDataBytes(DataFile& file, int64_t offset, void* destination, size_t count) {
    if (!file.hFile || !destination || count == 0) return 0;
    if (offset < 0 || offset >= file.extent.nSize) return 0;
    uint64_t available = static_cast<uint64_t>(file.extent.nSize - offset);
    if (count > available) count = static_cast<size_t>(available);
    // The host's read answers nothing: what it delivered is where the file
    // position moved. A file that shrank, or a size that was over-reported,
    // leaves the rest of the destination zero and unused, never stale. Only
    // that rest is cleared, after the read: the bytes delivered are written
    // once, by the host.
    file.pHost->PakFSeek(file.hFile, static_cast<long>(offset), 0);
    file.pHost->PAKFRead(destination, count, 1, file.hFile);
    const size_t delivered = DeliveredBytes(*file.pHost, file.hFile, file.extent, offset, count);
    std::memset(static_cast<unsigned char*>(destination) + delivered, 0, count - delivered);
    return delivered;
}

size_t ReadDataBlockCount(DataFile& file, int64_t offset, size_t entrySize) {
    unsigned char countBytes[4];
    if (entrySize == 0 || ReadDataBytes(file, offset, countBytes, sizeof(countBytes)) != sizeof(countBytes)) {
        return 0;
    }
    auto count = static_cast<int32_t>(DataWordAt(countBytes));
    if (count <= 0) return 0;
    uint64_t held = static_cast<uint64_t>(file.extent.nSize - (offset + 4)) / entrySize;
    return static_cast<uint64_t>(count) < held ? static_cast<size_t>(count) : static_cast<size_t>(held);
}

DataBlock ReadDataBlock(DataFile& file, int64_t offset, size_t entrySize) {
    DataBlock block;
    size_t entries = ReadDataBlockCount(file, offset, entrySize);
    if (entries == 0) return block;
    const size_t bytes = entries * entrySize;
    if (bytes > file.nBlockCapacity) {
        // Grown without the zeroing a vector would do: the read fills it.
        file.pBlock.reset(new unsigned char[bytes]);
        file.nBlockCapacity = bytes;
    }
    size_t delivered = ReadDataBytes(file, offset + 4, file.pBlock.get(), bytes);
    block.pEntries = file.pBlock.get();
    block.nCount = delivered / entrySize;
    return block;
}

void CloseDataFile(DataFile& file) {
    if (file.hFile) file.pHost->PakFClose(file.hFile);
    file.hFile = nullptr;
    file.nHeader = 0;
    file.extent = PakExtent();
    file.pBlock.reset();
    file.nBlockCapacity = 0;
}

}  // namespace mova
