#include "render/render_frame.h"

#include "render/collect_draw_records.h"
#include "render/depth_ordering.h"

namespace mova {
namespace {

constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 80000.0f;
constexpr int kCameraEye = 1;
constexpr int kCameraTarget = 2;

void DrawTree(Node& root, const CameraState& camera, const Matrix4& matIdentity,
              const std::string& resourceFolder, float compositionTime, DrawList& drawList,
              DrawRecordPool& drawRecordPool, VideoPlayer* videoPlayer, RenderWalk* walk) {
    RecycleDrawRecords(drawList, drawRecordPool);
    const DrawTraversal traversal{&root, compositionTime, resourceFolder, drawList, drawRecordPool, videoPlayer};
    if (walk) {
        CollectDrawRecords(*walk, traversal);
    } else {
        CollectDrawRecords(root, traversal);
    }
    FlushDrawList(drawList, camera.vCameraEye, matIdentity);
}

}  // namespace

void ApplyCamera(const HostApi& host, const CameraState& camera) {
    // The state is stored x, z, y; the host takes x, y, z.
    host.GameCameraSetType(camera.nCameraType);
    host.GameCameraSetNearFarPlane(kNearPlane, kFarPlane);
    host.GameCameraSetFov(camera.fCameraFov);
    host.GameCameraSet(camera.vCameraEye.x, camera.vCameraEye.z, camera.vCameraEye.y, kCameraEye);
    host.GameCameraSet(camera.vCameraTarget.x, camera.vCameraTarget.z, camera.vCameraTarget.y,
                       kCameraTarget);
}

void RenderFrame(const HostApi& host, Node* root, const CameraState& camera,
                 const Matrix4& matIdentity, const std::string& resourceFolder,
                 float compositionTime, DrawList& drawList, DrawRecordPool& drawRecordPool,
                 VideoPlayer* videoPlayer, bool drawLayers, RenderWalk* walk) {
    if (!root) return;
    host.GameCameraSaveCurrent();
    host.SaveLogicViewport();
    host.ChangeViewportResolution(0, 0, root->nWidth, root->nHeight, 0);
    ApplyCamera(host, camera);
    host.ClearBuffer(1, 0, 0, 1);
    // Queuing copes with running out of memory by itself; this is for
    // anything else below (a video frame upload), so that the host's camera
    // and viewport come back whatever the drawing meets.
    try {
        if (drawLayers) {
            DrawTree(*root, camera, matIdentity, resourceFolder, compositionTime, drawList,
                     drawRecordPool, videoPlayer, walk);
        }
    } catch (...) {
    }
    int x = 0, y = 0, width = 0, height = 0;
    // Answered false, the composition's viewport stays: only the camera is restored.
    if (host.GetLogicViewport(&x, &y, &width, &height) != 0) {
        host.ChangeViewportResolution(x, y, width, height, 0);
    }
    host.GameCameraRestoreLastSave();
}

}  // namespace mova
