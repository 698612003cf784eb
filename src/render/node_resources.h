// The host drawing objects of image and video layers, created when first
// needed: a bitmap for a flat layer, a texture and a textured quad for a
// layer in 3D.
#pragma once

#include <cstdint>
#include <string>

#include "host/host_api.h"
#include "model/node.h"
#include "render/flat_layer.h"
#include "render/render_walk.h"
#include "video/video_sync.h"

namespace mova {

// Creates whatever objects `node` and the nodes below it still lack. True
// when all of them have what they need; a refused create is simply tried
// again on the next walk. `root` is the composition, whose own "is_3d" never
// counts. With `videoSync`, every video layer's playback is kept in step on
// the way.
bool PrepareResources(const HostApi& host, Node& node, const Node* root,
                      const std::string& resourceFolder,
                      const VideoSyncContext* videoSync = nullptr);

// The same over the walk's resource order, built for the tree under `root`:
// the nodes in the same order, the same host calls. The steps take the
// objects created for the drawing traversal.
bool PrepareResources(const HostApi& host, RenderWalk& walk, const Node* root,
                      const std::string& resourceFolder, const VideoSyncContext* videoSync);

// Creates the node's quad, a width x height rectangle in the plane y = 0,
// stores it in `p3DObject` and answers it (null when the host refuses).
VyrProcedure3D* CreateQuad(const HostApi& host, Node& node, int32_t width, int32_t height);

}  // namespace mova
