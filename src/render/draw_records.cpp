#include "render/draw_records.h"

#include <algorithm>
#include <exception>
#include <new>

namespace mova {
namespace {

using RecordVector = std::vector<std::unique_ptr<DrawRecord>>;

// Makes room for `count` records, growing geometrically. Drawing happens
// between the host camera's save and its restore, so running out of memory
// here must cost a record, never the rest of the frame.
bool Reserve(RecordVector& records, size_t count) {
    if (count <= records.capacity()) return true;
    try {
        records.reserve(std::max(count, records.capacity() * 2));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::unique_ptr<DrawRecord> TakeSpare(DrawRecordPool& pool) {
    if (pool.nFront < pool.vecSpare.size()) return std::move(pool.vecSpare[pool.nFront++]);
    return std::unique_ptr<DrawRecord>(new (std::nothrow) DrawRecord);
}

}  // namespace

DrawRecord* NextRecordGrowing(DrawList& list, DrawRecordPool& pool) {
    // Room in the list first: once a record is taken nothing may fail.
    if (!Reserve(list.vecRecords, list.vecRecords.size() + 1)) return nullptr;
    // And room in the pool for every record the list can hold, so that the
    // recycling after this frame needs none (a pool without it loses the
    // records it cannot keep, no more).
    Reserve(pool.vecSpare, pool.vecSpare.size() + list.vecRecords.capacity());
    std::unique_ptr<DrawRecord> record = TakeSpare(pool);
    if (!record) return nullptr;
    list.vecRecords.push_back(std::move(record));
    return list.vecRecords.back().get();
}

void RecycleDrawRecords(DrawList& list, DrawRecordPool& pool) {
    RecordVector& spare = pool.vecSpare;
    if (pool.nFront == spare.size()) {
        // Every spare taken, as in a frame that drew what the one before it
        // did: the list's entries become the pool as they stand, and the
        // pool's emptied slots the list's storage. The pool's room for the
        // next recycling is the list's, which held every record there is.
        spare.swap(list.vecRecords);
        pool.nFront = 0;
        list.vecRecords.clear();
        return;
    }
    spare.erase(spare.begin(), spare.begin() + static_cast<std::ptrdiff_t>(pool.nFront));
    pool.nFront = 0;
    if (Reserve(spare, spare.size() + list.vecRecords.size())) {
        for (std::unique_ptr<DrawRecord>& record : list.vecRecords) spare.push_back(std::move(record));
    }
    // Records the pool had no room for are destroyed with the list's entries.
    list.vecRecords.clear();
}

void FreeDrawRecords(DrawList& list, DrawRecordPool& pool) {
    RecordVector().swap(list.vecRecords);
    RecordVector().swap(list.vecSortScratch);
    std::vector<DepthKey>().swap(list.vecSortKeys);
    std::string().swap(list.strVideoPath);
    RecordVector().swap(pool.vecSpare);
    pool.nFront = 0;
}

}  // namespace mova
