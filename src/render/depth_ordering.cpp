#include "render/depth_ordering.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <exception>
#include <utility>

#include "log/log.h"
#include "platform/float_quad.h"
#include "render/execute_draw_record.h"

namespace mova {
namespace {

using RecordPtr = std::unique_ptr<DrawRecord>;

// Runs up to this long are sorted by insertion; longer ones are merged.
constexpr size_t kInsertionRun = 16;

// Depth of a 3D-object record: its drawing matrix exchanges y and z, so the
// translation's second component is the world z.
float Depth(const DrawRecord& record) { return record.matDraw.at(3, 1); }

void InsertionSort(RecordPtr* first, size_t count, const Vec3& eye) {
    for (size_t i = 1; i < count; ++i) {
        RecordPtr moving = std::move(first[i]);
        size_t j = i;
        // Only past records it strictly goes before, which keeps equals in order.
        while (j > 0 && SortRenderCameraDistance(*moving, *first[j - 1], eye)) {
            first[j] = std::move(first[j - 1]);
            --j;
        }
        first[j] = std::move(moving);
    }
}

// Merges the sorted runs [left, middle) and [middle, end) of `from` into `to`.
void Merge(RecordPtr* from, RecordPtr* to, size_t left, size_t middle, size_t end,
           const Vec3& eye) {
    size_t a = left, b = middle, out = left;
    while (a < middle && b < end) {
        // The left run wins ties, which is what makes the merge stable.
        if (SortRenderCameraDistance(*from[b], *from[a], eye)) {
            to[out++] = std::move(from[b++]);
        } else {
            to[out++] = std::move(from[a++]);
        }
    }
    while (a < middle) to[out++] = std::move(from[a++]);
    while (b < end) to[out++] = std::move(from[b++]);
}

void MergeSort(RecordPtr* first, size_t count, RecordPtr* buffer, const Vec3& eye) {
    for (size_t start = 0; start < count; start += kInsertionRun) {
        InsertionSort(first + start, std::min(kInsertionRun, count - start), eye);
    }
    RecordPtr* from = first;
    RecordPtr* to = buffer;
    for (size_t width = kInsertionRun; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            size_t middle = std::min(left + width, count);
            size_t end = std::min(left + 2 * width, count);
            Merge(from, to, left, middle, end, eye);
        }
        std::swap(from, to);
    }
    if (from != first) {
        for (size_t i = 0; i < count; ++i) first[i] = std::move(from[i]);
    }
}

// The sort above step for step, on keys: the same comparisons with the same
// answers, so the same order, NaN distances included.
bool FartherKey(const DepthKey& a, const DepthKey& b) { return b.fDistance < a.fDistance; }

void InsertionSortKeys(DepthKey* first, size_t count) {
    for (size_t i = 1; i < count; ++i) {
        DepthKey moving = first[i];
        size_t j = i;
        while (j > 0 && FartherKey(moving, first[j - 1])) {
            first[j] = first[j - 1];
            --j;
        }
        first[j] = moving;
    }
}

void MergeKeys(const DepthKey* from, DepthKey* to, size_t left, size_t middle, size_t end) {
    size_t a = left, b = middle, out = left;
    while (a < middle && b < end) to[out++] = FartherKey(from[b], from[a]) ? from[b++] : from[a++];
    while (a < middle) to[out++] = from[a++];
    while (b < end) to[out++] = from[b++];
}

// Sorts `count` keys at `keys`, using the `count` after them as the buffer;
// answers where the sorted keys are.
const DepthKey* MergeSortKeys(DepthKey* keys, size_t count) {
    for (size_t start = 0; start < count; start += kInsertionRun) {
        InsertionSortKeys(keys + start, std::min(kInsertionRun, count - start));
    }
    DepthKey* from = keys;
    DepthKey* to = keys + count;
    for (size_t width = kInsertionRun; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            MergeKeys(from, to, left, std::min(left + width, count), std::min(left + 2 * width, count));
        }
        std::swap(from, to);
    }
    return from;
}

// Runs up to this long whose distances hold no NaN are ordered by counting.
constexpr size_t kCountedRun = 64;

// Without NaN, "farther" orders the distances strictly and weakly, and a
// stable sort by it has exactly one result: each record goes after every
// record farther than it and every one as far that comes before it in the
// run. So the sorts above give that order, and counting those records for
// each gives every record's place in it, with no comparison to branch on.
// `distance` holds `count` distances and room up to a multiple of four.
void PlacesByCounting(float* distance, size_t count, uint32_t* place) {
    const size_t quads = (count + 3) / 4;
    // Filler no distance is farther than or as far as.
    for (size_t j = count; j < quads * 4; ++j) distance[j] = -1.0f;
    for (size_t i = 0; i < count; ++i) {
        const FloatQuad mine = Splat(distance[i]);
        const size_t quadOfI = i / 4;
        LaneCounts before = NoCounts();
        for (size_t q = 0; q < quadOfI; ++q) before = CountAtLeast(before, LoadQuad(distance + q * 4), mine);
        before = CountAround(before, LoadQuad(distance + quadOfI * 4), mine, static_cast<int>(i % 4));
        for (size_t q = quadOfI + 1; q < quads; ++q) before = CountGreater(before, LoadQuad(distance + q * 4), mine);
        place[i] = Total(before);
    }
}

// Orders the run by counting; false (the run as it was) when a distance is NaN.
bool SortByCounting(RecordPtr* first, size_t count, const Vec3& eye, std::vector<RecordPtr>& scratch) {
    float distance[kCountedRun];
    bool nan = false;
    for (size_t i = 0; i < count; ++i) {
        distance[i] = std::fabs(Depth(*first[i]) - eye.y);
        nan |= distance[i] != distance[i];
    }
    if (nan) return false;
    uint32_t place[kCountedRun];
    PlacesByCounting(distance, count, place);
    for (size_t i = 0; i < count; ++i) scratch[place[i]].swap(first[i]);
    for (size_t i = 0; i < count; ++i) first[i].swap(scratch[i]);
    return true;
}

}  // namespace

bool SortRenderCameraDistance(const DrawRecord& a, const DrawRecord& b, const Vec3& eye) {
    if (a.nKind == kBitmapRecord || b.nKind == kBitmapRecord) {
        Log("SortRenderCameraDistance error.");
        return false;
    }
    float distanceA = std::fabs(Depth(a) - eye.y);
    float distanceB = std::fabs(Depth(b) - eye.y);
    return distanceB < distanceA;
}

void SortByCameraDistance(RecordPtr* first, size_t count, const Vec3& eye,
                          std::vector<RecordPtr>& scratch) {
    if (count <= kInsertionRun) {
        InsertionSort(first, count, eye);
        return;
    }
    if (scratch.size() < count) {
        try {
            scratch.resize(count);
        } catch (const std::exception&) {
            // No buffer: the run is still ordered, only more slowly.
            InsertionSort(first, count, eye);
            return;
        }
    }
    MergeSort(first, count, scratch.data(), eye);
}

void SortByCameraDistance(RecordPtr* first, size_t count, const Vec3& eye,
                          std::vector<RecordPtr>& scratch, std::vector<DepthKey>& keys) {
    bool objectsOnly = true;
    for (size_t i = 0; i < count && objectsOnly; ++i) objectsOnly = first[i]->nKind != kBitmapRecord;
    if (count <= 1 || !objectsOnly || count > UINT32_MAX) {
        SortByCameraDistance(first, count, eye, scratch);
        return;
    }
    try {
        if (keys.size() < 2 * count) keys.resize(2 * count);
        if (scratch.size() < count) scratch.resize(count);
    } catch (const std::exception&) {
        SortByCameraDistance(first, count, eye, scratch);
        return;
    }
    if (count <= kCountedRun && SortByCounting(first, count, eye, scratch)) return;
    for (size_t i = 0; i < count; ++i) {
        keys[i] = {std::fabs(Depth(*first[i]) - eye.y), static_cast<uint32_t>(i)};
    }
    const DepthKey* sorted = MergeSortKeys(keys.data(), count);
    // Swaps, not moves: the emptied places need no test for a record to destroy.
    for (size_t i = 0; i < count; ++i) scratch[i].swap(first[sorted[i].nIndex]);
    for (size_t i = 0; i < count; ++i) first[i].swap(scratch[i]);
}

void FlushDrawList(DrawList& list, const Vec3& eye, const Matrix4& matIdentity) {
    // Every run is ordered in place before the first record is drawn, and
    // the list then goes out in one pass of the drawing loop: the ordering
    // calls no host object, so the host sees the same calls in the same
    // order as if each run were drawn as soon as it was ordered.
    std::vector<RecordPtr>& records = list.vecRecords;
    const size_t count = list.nRecords;
    if (list.nObjectRecords == 0) {
        // Bitmaps alone, as in a flat composition: no run to order, and no
        // pass over records that have left the first-level cache since they
        // were queued.
        ExecuteDrawRecords(records.data(), count, matIdentity, false);
        return;
    }
    size_t runStart = 0;   // first record of the pending run of 3D-object records
    bool sorted = false;
    for (size_t i = 0; i < count; ++i) {
        if (records[i]->nKind != kBitmapRecord) continue;
        if (runStart != i) {
            SortByCameraDistance(records.data() + runStart, i - runStart, eye, list.vecSortScratch,
                                 list.vecSortKeys);
            sorted |= i - runStart > 1;
        }
        runStart = i + 1;
    }
    if (runStart != count) {
        SortByCameraDistance(records.data() + runStart, count - runStart, eye, list.vecSortScratch,
                             list.vecSortKeys);
        sorted |= count - runStart > 1;
    }
    ExecuteDrawRecords(records.data(), count, matIdentity, sorted);
}

}  // namespace mova
