// Drawing the frame's list: bitmap records in list order, each run of
// consecutive 3D-object records far to near from the camera.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "model/types.h"
#include "render/draw_records.h"

namespace mova {

// True when `a` must be drawn before `b`: `a` is farther from the camera
// along the depth axis alone. `eye` is stored as composition x, z, y, so its
// depth is `eye.y`. Equal distances and NaN answer false; a bitmap record
// has no depth and is logged as a misuse.
bool SortRenderCameraDistance(const DrawRecord& a, const DrawRecord& b, const Vec3& eye);

// Stable sort of `count` records from `first` by SortRenderCameraDistance.
// `scratch` is the merge buffer; it only grows, so sorting runs no longer
// than before allocates nothing.
void SortByCameraDistance(std::unique_ptr<DrawRecord>* first, size_t count, const Vec3& eye,
                          std::vector<std::unique_ptr<DrawRecord>>& scratch);

// The same order, found on the records' distances computed once each instead
// of at every comparison; `keys` and `scratch` only grow. A run holding a
// bitmap record is sorted by SortByCameraDistance, which reports it.
void SortByCameraDistance(std::unique_ptr<DrawRecord>* first, size_t count, const Vec3& eye,
                          std::vector<std::unique_ptr<DrawRecord>>& scratch, std::vector<DepthKey>& keys);

// Issues every record of the list through ExecuteDrawRecord, sorting each run
// of 3D-object records just before it is drawn.
void FlushDrawList(DrawList& list, const Vec3& eye, const Matrix4& matIdentity);

}  // namespace mova
