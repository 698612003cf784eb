/*
 * Records which reads a real load makes of the side data file, then replays them with almost no
 * other work. RecordSideDataReads loads a composition through a host whose open and read functions
 * are wrapped, and keeps the list only if CountSamples finds it regular. FloorLoad walks that list
 * by position, so it relies on the order checked there and on the file still holding the same
 * bytes. The wrappers share file-level state, so only one recording can run at a time.
 */
#include "load_floor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/data_file.h"
#include "model/reader.h"
#include "platform/streaming_store.h"
#include "session/lifecycle.h"
#include "session/session.h"

namespace mova::bench {
namespace {

// The recording host: the one it wraps, with the reads of the side data
// file's handle noted. A host's functions take no context, hence these.
HostApi gRecorded;
VyrPakHandle gDataHandle = nullptr;
std::string gDataPath;
std::vector<SideDataRead>* gReads = nullptr;

int RecordingOpen(const char* path, VyrPakHandle* handle) {
    const int answer = gRecorded.PakFOpen(path, handle);
    if (answer == 0 && path && gDataPath == path) gDataHandle = *handle;
    return answer;
}

void RecordingRead(void* buffer, size_t size, size_t count, VyrPakHandle handle) {
    // The position is asked before the read is passed on, because the read itself moves it. The
    // size noted is the one requested, not what the host delivered.
    if (handle == gDataHandle && gReads) gReads->push_back({gRecorded.PakFTell(handle), size * count});
    gRecorded.PAKFRead(buffer, size, count, handle);
}

// The count of every block, from the file itself; false when the reads are
// not header, then count and entries per block.
bool CountSamples(const std::string& data, SideDataReads& reads) {
    const std::vector<SideDataRead>& list = reads.vecReads;
    // A regular list has an odd length: the header, then pairs.
    if (list.empty() || list.size() % 2 == 0) return false;
    for (size_t i = 1; i < list.size(); i += 2) {
        const SideDataRead& count = list[i];
        const SideDataRead& entries = list[i + 1];
        // Entries must follow their count directly: a count at offset 100 takes 4 bytes, so its
        // entries start at 104.
        if (count.nBytes != 4 || entries.nOffset != count.nOffset + 4) return false;
        if (static_cast<size_t>(count.nOffset) + 4 > data.size()) return false;
        const size_t samples = DataWordAt(reinterpret_cast<const unsigned char*>(data.data()) + count.nOffset);
        // Three samples must come with 24 or 48 bytes of entries. Refusing zero samples also keeps
        // FloorLoad's division by the count valid.
        if (samples == 0 || (entries.nBytes != samples * 8 && entries.nBytes != samples * 16)) return false;
        reads.nSamples += samples;
    }
    for (const SideDataRead& read : list) reads.nLargestRead = std::max(reads.nLargestRead, read.nBytes);
    return true;
}

// One block's entries as samples, streamed: a full entry is its sample, one
// of two words is made a sample with zeros after it.
void StreamSamples(const unsigned char* entries, size_t samples, size_t entrySize, float* out) {
#if defined(__SSE2__)
    // The streaming store needs `out` on a 16-byte boundary, which FloorMemory::Samples provides;
    // the entries may lie at any address.
    if (entrySize == 16) {
        for (size_t i = 0; i < samples; ++i, entries += 16, out += 4) {
            _mm_stream_ps(out, _mm_loadu_ps(reinterpret_cast<const float*>(entries)));
        }
    } else {
        for (size_t i = 0; i < samples; ++i, entries += 8, out += 4) {
            // Loads 8 bytes and zeroes the upper half, so the words (5, 7) become (5, 7, 0, 0).
            const __m128d pair = _mm_load_sd(reinterpret_cast<const double*>(entries));
            _mm_stream_ps(out, _mm_castpd_ps(pair));
        }
    }
#else
    for (size_t i = 0; i < samples; ++i, entries += entrySize, out += 4) {
        std::memset(out, 0, 16);
        std::memcpy(out, entries, entrySize);
    }
#endif
}

}  // namespace

SideDataReads RecordSideDataReads(const HostApi& host, const DocumentFiles& files) {
    SideDataReads reads;
    gRecorded = host;
    gDataPath = SideDataPathOf(files.strXmlPath);
    gReads = &reads.vecReads;
    Session s;
    s.host = host;
    s.host.PakFOpen = RecordingOpen;
    s.host.PAKFRead = RecordingRead;
    bool hasVideo = false;
    s.pRoot = LoadComposition(s.host, files.strXmlPath, hasVideo);
    if (s.pRoot) LinkComposition(s, hasVideo);
    UnloadComposition(s);
    // The list belongs to this call, so the wrappers must not keep a pointer to it.
    gReads = nullptr;
    gDataHandle = nullptr;
    if (!CountSamples(files.doc.strData, reads)) {
        std::fprintf(stderr, "the side data reads are not one count and one entries read per block\n");
        return SideDataReads();
    }
    return reads;
}

float* FloorMemory::Samples(size_t samples) {
    // Four spare floats leave room to move the start up to a 16-byte boundary. Growing may move
    // the memory, so earlier pointers are then invalid.
    if (vecKept.size() < samples * 4 + 4) vecKept.resize(samples * 4 + 4);
    const auto address = reinterpret_cast<uintptr_t>(vecKept.data());
    // An address 8 past a boundary skips 8 bytes, or two floats; the outer remainder turns 16 into
    // 0 when it is already aligned.
    return vecKept.data() + (16 - address % 16) % 16 / sizeof(float);
}

size_t FloorLoad(const HostApi& host, const std::string& dataPath, const SideDataReads& reads, FloorMemory& memory) {
    VyrPakHandle handle = nullptr;
    if (reads.vecReads.empty() || host.PakFOpen(dataPath.c_str(), &handle) != 0) return 0;
    host.PakFSeek(handle, 0, 2);
    (void)host.PakFTell(handle);
    host.PakFSeek(handle, 0, 0);
    (void)host.PakFTell(handle);
    if (memory.vecStage.size() < reads.nLargestRead) memory.vecStage.resize(reads.nLargestRead);
    unsigned char* stage = memory.vecStage.data();
    float* out = memory.Samples(reads.nSamples);
    size_t written = 0, samples = 0;
    for (size_t i = 0; i < reads.vecReads.size(); ++i) {
        const SideDataRead& read = reads.vecReads[i];
        host.PakFSeek(handle, read.nOffset, 0);
        host.PAKFRead(stage, read.nBytes, 1, handle);
        (void)host.PakFTell(handle);
        if (i == 0) continue;   // the header
        if (i % 2 == 1) {
            samples = DataWordAt(stage);   // a block's count, checked when recorded
            continue;
        }
        // The entry size follows from the read: 48 bytes for 3 samples gives 16. `written` counts
        // samples, hence four floats each.
        StreamSamples(stage, samples, read.nBytes / samples, out + written * 4);
        written += samples;
    }
    // Streamed stores are weakly ordered, so they are fenced before the load counts as done.
    StreamFence();
    host.PakFClose(handle);
    return written;
}

}  // namespace mova::bench
