/*
 * Renders a hand-built layer tree through RenderFrame and compares the host calls, in order, with
 * the expected list. Camera, transform, draw list and record pool are fixture members handed to
 * each call, so a test changes the camera and then renders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_tree.h"
#include "recorder.h"
#include "recording_api.h"
#include "render/node_resources.h"
#include "render/render_frame.h"

namespace mova {
namespace {

using test::RecordedCalls;

class RenderFrameTest : public ::testing::Test {
protected:
    void SetUp() override { RecReset(); }
    void TearDown() override {
        // Records queued by a render outlive the call in the list and pool, so they have to be
        // freed here.
        FreeDrawRecords(list, pool);
        RecReset();
    }
    void Render(Node* root) {
        RenderFrame(host, root, camera, identity, "", 0.0f, list, pool, nullptr);
    }

    HostApi host = test::RecordingHostApi();
    test::LayerTree tree{640, 360};
    CameraState camera;
    Matrix4 identity;
    DrawList list;
    DrawRecordPool pool;
};

TEST_F(RenderFrameTest, NothingLoadedCallsNothing) {
    Render(nullptr);
    EXPECT_EQ(RecCallCount(), 0);
}

TEST_F(RenderFrameTest, DrawsBetweenTheCameraSetUpAndTheRestore) {
    tree.AddLayer(tree.root(), "a.png");
    // Images must exist before rendering for the layer to be drawn. Creating them also makes host
    // calls, which is why the record is cleared afterwards.
    ASSERT_TRUE(PrepareResources(host, tree.root(), &tree.root(), ""));
    // Stored as composition x, z, y; the host is handed x, y, z.
    camera.nCameraType = 1;
    camera.fCameraFov = 39.5f;
    camera.vCameraEye = Vec3{10.0f, 20.0f, 30.0f};
    camera.vCameraTarget = Vec3{1.0f, 2.0f, 3.0f};
    RecSetLogicViewport(1, 8, 9, 1024, 768);
    RecClearCalls();
    Render(&tree.root());
    // The eye (10, 20, 30) reaches the host as 10, 30, 20 with a final 1, the target likewise with
    // a final 2. The viewport set back at the end is the one the host reported, 8, 9, 1024, 768.
    EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{
                                   "Vyr_GameCameraSaveCurrent()",
                                   "Vyr_SaveLogicViewport()",
                                   "Vyr_ChangeViewportResolution(0, 0, 640, 360, 0)",
                                   "Vyr_GameCameraSetType(1)",
                                   "Vyr_GameCameraSetNearFarPlane(1, 80000)",
                                   "Vyr_GameCameraSetFov(39.5)",
                                   "Vyr_GameCameraSet(10, 30, 20, 1)",
                                   "Vyr_GameCameraSet(1, 3, 2, 2)",
                                   "Vyr_ClearBuffer(1, 0, 0, 1)",
                                   "bitmap#1.Draw(0, 0, 0, 0, 0, 254, 0, 5, 6, null, 1, 0.5, 0.5)",
                                   "Vyr_GetLogicViewport() -> 1 (8, 9, 1024, 768)",
                                   "Vyr_ChangeViewportResolution(8, 9, 1024, 768, 0)",
                                   "Vyr_GameCameraRestoreLastSave()",
                               }));
}

}  // namespace
}  // namespace mova
