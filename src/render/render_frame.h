// One frame of a loaded composition drawn through the host camera and
// viewport, leaving both as the host had them.
#pragma once

#include <string>

#include "animation/camera_state.h"
#include "host/host_api.h"
#include "model/node.h"
#include "model/types.h"
#include "render/draw_records.h"
#include "render/render_walk.h"
#include "video/video_player.h"

namespace mova {

// Hands the camera state to the host: type, planes, field of view, eye and
// point looked at (in composition x, y, z order).
void ApplyCamera(const HostApi& host, const CameraState& camera);

// Does nothing, and calls no host function, while `root` is null. Otherwise
// every save of the host's camera and viewport is matched by its restore,
// whatever happens in between. `videoPlayer` uploads the frames of video
// layers; null for a composition without any. Without `drawLayers` the
// camera and viewport calls are all there is. `walk`, when given, is the
// drawing order built for `root`; without it the tree is traversed as it
// stands.
void RenderFrame(const HostApi& host, Node* root, const CameraState& camera,
                 const Matrix4& matIdentity, const std::string& resourceFolder,
                 float compositionTime, DrawList& drawList, DrawRecordPool& drawRecordPool,
                 VideoPlayer* videoPlayer, bool drawLayers = true, RenderWalk* walk = nullptr);

}  // namespace mova
