// Turning one draw record into host drawing calls. This is the only place
// that draws through host objects; everything before it only queues.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/types.h"
#include "render/draw_records.h"

namespace mova {

// The alpha a flat layer's bitmap is drawn with at `opacity` percent.
int32_t BitmapAlpha(float opacity);

// `matIdentity` is passed as the first matrix of every 3D-object draw.
void ExecuteDrawRecord(const DrawRecord& record, const Matrix4& matIdentity);

// ExecuteDrawRecord for `count` records from `first`, in order. `scattered`:
// the records no longer lie in the order they were taken from the pool (a
// depth sort reordered some), so each is asked for a few records ahead.
void ExecuteDrawRecords(const std::unique_ptr<DrawRecord>* first, size_t count, const Matrix4& matIdentity,
                        bool scattered);

}  // namespace mova
