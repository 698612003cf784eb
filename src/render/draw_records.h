// Draw records: one queued draw per visible layer per frame, the frame's list
// of them, and the pool that keeps spare records between frames so that a
// frame drawing no more layers than the one before allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <mova/host_interface.h>

#include "model/types.h"
#include "platform/compiler.h"

namespace mova {

inline constexpr int32_t kBitmapRecord = 0;
inline constexpr int32_t kObjectRecord = 1;

// Host blend codes (Direct3D 9 blend factors).
inline constexpr int32_t kBlendOne = 2;
inline constexpr int32_t kBlendSrcAlpha = 5;
inline constexpr int32_t kBlendInvSrcAlpha = 6;

// The layer blending mode that draws additively.
inline constexpr int32_t kBlendingModeAdd = 5220;

struct DrawRecord {
    int32_t nKind = kBitmapRecord;
    int32_t nSrcBlend = kBlendSrcAlpha;
    int32_t nDestBlend = kBlendInvSrcAlpha;
    // A VyrBitmap for a bitmap record, a VyrProcedure3D for an object record.
    void* pObject = nullptr;
    VyrTexture* pTexture = nullptr;   // object records only
    float fOpacity = 100.0f;          // percent
    float fX = 0.0f;                  // bitmap records only
    float fY = 0.0f;
    Matrix4 matDraw;                  // object records only
};

// The records queued this frame, in queuing order, with the working storage
// the frame needs so that it runs without allocating once it has grown.
// A 3D-object record's distance from the camera and its place in its run.
struct DepthKey {
    float fDistance;
    uint32_t nIndex;
};

struct DrawList {
    // This frame's records are the first nRecords; the slots after them are
    // empty, so that queuing one more in a steady frame is a swap into a slot
    // that is already there. Neither this nor the pool's vector changes size
    // in a steady frame.
    std::vector<std::unique_ptr<DrawRecord>> vecRecords;
    size_t nRecords = 0;
    size_t nObjectRecords = 0;   // of those, the 3D objects' (none: nothing to order by depth)
    std::vector<std::unique_ptr<DrawRecord>> vecSortScratch;   // the depth sort's merge buffer
    std::vector<DepthKey> vecSortKeys;                         // and its distances
    std::string strVideoPath;                                  // a video layer's path while its frame is uploaded
};

// Spare records, taken from the front and returned at the back: those of
// the slots from `nFront` to `nEnd`. The slots before `nFront` have been
// taken and are empty, as are those from `nEnd` on.
struct DrawRecordPool {
    std::vector<std::unique_ptr<DrawRecord>> vecSpare;
    size_t nFront = 0;
    size_t nEnd = 0;
};

// The records queued this frame, in queuing order.
inline std::span<const std::unique_ptr<DrawRecord>> QueuedRecords(const DrawList& list) {
    return {list.vecRecords.data(), list.nRecords};
}

// Last frame's records go back to the pool, in list order; the list is
// emptied but keeps its storage.
void RecycleDrawRecords(DrawList& list, DrawRecordPool& pool);

// Destroys every record of the list and of the pool (unloading a composition).
void FreeDrawRecords(DrawList& list, DrawRecordPool& pool);

// A record appended to the list, its fields as a previous use left them;
// null when none can be had (out of memory).
DrawRecord* NextRecordGrowing(DrawList& list, DrawRecordPool& pool);

// Asks for the lines of a record (it spans two or three).
MOVA_ALWAYS_INLINE void PrefetchRecord(const DrawRecord* record) {
    const char* bytes = reinterpret_cast<const char*>(record);
    MOVA_PREFETCH(bytes);
    MOVA_PREFETCH(bytes + 64);
    MOVA_PREFETCH(bytes + sizeof(DrawRecord) - 1);
}

// The same, with the fields every kind has set: in a steady frame there is
// room in the list and a spare record in the pool, and that takes no call.
MOVA_ALWAYS_INLINE DrawRecord* NextRecord(DrawList& list, DrawRecordPool& pool, int32_t kind, void* object,
                                          float opacity, int32_t srcBlend, int32_t destBlend) {
    DrawRecord* record;
    if (list.nRecords < list.vecRecords.size() && pool.nFront < pool.nEnd) {
        std::unique_ptr<DrawRecord>& slot = list.vecRecords[list.nRecords++];
        slot.swap(pool.vecSpare[pool.nFront++]);
        record = slot.get();
    } else {
        record = NextRecordGrowing(list, pool);
        if (!record) return nullptr;
    }
    record->nKind = kind;
    record->nSrcBlend = srcBlend;
    record->nDestBlend = destBlend;
    record->pObject = object;
    record->fOpacity = opacity;
    return record;
}

// Append a record of the kind to the list. A record that cannot be had (out
// of memory) is skipped for the frame.
inline void QueueBitmapRecord(DrawList& list, DrawRecordPool& pool, VyrBitmap* bitmap, float x, float y,
                              float opacity, int32_t srcBlend, int32_t destBlend) {
    DrawRecord* record = NextRecord(list, pool, kBitmapRecord, bitmap, opacity, srcBlend, destBlend);
    if (!record) return;
    record->fX = x;
    record->fY = y;
}
inline void QueueObjectRecord(DrawList& list, DrawRecordPool& pool, VyrProcedure3D* object,
                              VyrTexture* texture, float opacity, int32_t srcBlend, int32_t destBlend,
                              const Matrix4& matDraw) {
    // The spares come back in the order the last frame drew them, its depth
    // sort's, so the one taken a few records later lies anywhere: it is
    // asked for now, and its wait overlaps the queuing in between.
    constexpr size_t kSparesAhead = 8;
    if (pool.nFront + kSparesAhead < pool.nEnd) PrefetchRecord(pool.vecSpare[pool.nFront + kSparesAhead].get());
    DrawRecord* record = NextRecord(list, pool, kObjectRecord, object, opacity, srcBlend, destBlend);
    if (!record) return;
    ++list.nObjectRecords;
    record->pTexture = texture;
    record->matDraw = matDraw;
}

}  // namespace mova
