// Turning one draw record into host drawing calls. This is the only place
// that draws through host objects; everything before it only queues.
#pragma once

#include "model/types.h"
#include "render/draw_records.h"

namespace mova {

// `matIdentity` is passed as the first matrix of every 3D-object draw.
void ExecuteDrawRecord(const DrawRecord& record, const Matrix4& matIdentity);

}  // namespace mova
