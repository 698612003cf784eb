#include "render/execute_draw_record.h"

#include "model/numeric.h"

namespace mova {
namespace {

// The single-precision value of 2.55, applied in double precision: opacity
// 100 gives alpha 254, which is what hosts have always been handed.
constexpr double kAlphaPerPercent = static_cast<double>(2.55f);

MOVA_ALWAYS_INLINE void DrawBitmap(const DrawRecord& record) {
    auto* bitmap = static_cast<VyrBitmap*>(record.pObject);
    if (!bitmap) return;
    int alpha = BitmapAlpha(record.fOpacity);
    // A flat layer follows its node's position and opacity only: the bitmap
    // is never rotated or scaled.
    bitmap->Draw(TruncToInt32(record.fX), TruncToInt32(record.fY), 0, 0, 0, alpha, 0,
                 record.nSrcBlend, record.nDestBlend, nullptr, 1.0f, 0.5f, 0.5f);
}

MOVA_ALWAYS_INLINE void DrawObject(const DrawRecord& record, const Matrix4& matIdentity) {
    auto* quad = static_cast<VyrProcedure3D*>(record.pObject);
    if (!quad || !record.pTexture) return;
    quad->SetTexture(record.pTexture);
    quad->SetColorFactors(static_cast<float>(static_cast<double>(record.fOpacity) / 100.0), 1.0f,
                          1.0f, 1.0f);
    quad->Draw(matIdentity.m, record.matDraw.m, record.nSrcBlend, record.nDestBlend);
}

MOVA_ALWAYS_INLINE void Execute(const DrawRecord& record, const Matrix4& matIdentity) {
    if (record.nKind == kBitmapRecord) {
        DrawBitmap(record);
    } else if (record.nKind == kObjectRecord) {
        DrawObject(record, matIdentity);
    }
}

}  // namespace

int32_t BitmapAlpha(float opacity) {
    return TruncToInt32(static_cast<double>(opacity) * kAlphaPerPercent);
}

void ExecuteDrawRecord(const DrawRecord& record, const Matrix4& matIdentity) { Execute(record, matIdentity); }

void ExecuteDrawRecords(const std::unique_ptr<DrawRecord>* first, size_t count, const Matrix4& matIdentity,
                        bool scattered) {
    if (!scattered) {
        for (size_t i = 0; i < count; ++i) Execute(*first[i], matIdentity);
        return;
    }
    // In depth order a record lies anywhere, and its host object elsewhere
    // again: the records are asked for a few ahead, and the host object of
    // one asked for earlier, whose pointer has arrived by then.
    constexpr size_t kRecordsAhead = 8;
    constexpr size_t kObjectsAhead = 4;
    for (size_t i = 0; i < count; ++i) {
        if (i + kRecordsAhead < count) PrefetchRecord(first[i + kRecordsAhead].get());
        if (i + kObjectsAhead < count) MOVA_PREFETCH(first[i + kObjectsAhead]->pObject);
        Execute(*first[i], matIdentity);
    }
}

}  // namespace mova
