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
    if (pool.nFront < pool.nEnd) return std::move(pool.vecSpare[pool.nFront++]);
    return std::unique_ptr<DrawRecord>(new (std::nothrow) DrawRecord);
}

// Slots up to the storage's capacity, made without allocating.
void FillCapacity(RecordVector& slots) {
    if (slots.size() < slots.capacity()) slots.resize(slots.capacity());
}

}  // namespace

DrawRecord* NextRecordGrowing(DrawList& list, DrawRecordPool& pool) {
    RecordVector& slots = list.vecRecords;
    // Room in the list first: once a record is taken nothing may fail.
    if (list.nRecords == slots.size()) {
        if (!Reserve(slots, slots.size() + 1)) return nullptr;
        FillCapacity(slots);
    }
    // And room in the pool for every record the list can hold, so that the
    // recycling after this frame needs none (a pool without it loses the
    // records it cannot keep, no more).
    Reserve(pool.vecSpare, pool.nEnd + slots.capacity());
    std::unique_ptr<DrawRecord> record = TakeSpare(pool);
    if (!record) return nullptr;
    slots[list.nRecords] = std::move(record);
    return slots[list.nRecords++].get();
}

void RecycleDrawRecords(DrawList& list, DrawRecordPool& pool) {
    RecordVector& spare = pool.vecSpare;
    RecordVector& slots = list.vecRecords;
    const size_t count = list.nRecords;
    list.nRecords = 0;
    list.nObjectRecords = 0;
    if (pool.nFront == pool.nEnd) {
        // Every spare taken, as in a frame that drew what the one before it
        // did: the list's records become the pool as they stand, and the
        // pool's emptied slots the list's. The pool's room for the next
        // recycling is the list's, which held every record there is.
        spare.swap(slots);
        pool.nFront = 0;
        pool.nEnd = count;
        FillCapacity(slots);
        return;
    }
    // The spares left move to the front, the list's records after them.
    const size_t left = pool.nEnd - pool.nFront;
    if (pool.nFront > 0) {
        std::move(spare.begin() + static_cast<std::ptrdiff_t>(pool.nFront),
                  spare.begin() + static_cast<std::ptrdiff_t>(pool.nEnd), spare.begin());
    }
    pool.nFront = 0;
    pool.nEnd = left;
    if (Reserve(spare, left + count)) {
        FillCapacity(spare);
        for (size_t i = 0; i < count; ++i) spare[pool.nEnd++] = std::move(slots[i]);
    }
    // Records the pool had no room for are destroyed; the slots stay, empty.
    for (size_t i = 0; i < count; ++i) slots[i].reset();
}

void FreeDrawRecords(DrawList& list, DrawRecordPool& pool) {
    RecordVector().swap(list.vecRecords);
    list.nRecords = 0;
    list.nObjectRecords = 0;
    RecordVector().swap(list.vecSortScratch);
    std::vector<DepthKey>().swap(list.vecSortKeys);
    std::string().swap(list.strVideoPath);
    RecordVector().swap(pool.vecSpare);
    pool.nFront = 0;
    pool.nEnd = 0;
}

}  // namespace mova
