#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_tree.h"
#include "recorder.h"
#include "recording_api.h"
#include "render/collect_draw_records.h"
#include "render/depth_ordering.h"
#include "render/node_resources.h"
#include "render/render_walk.h"

namespace mova {
namespace {

// A tree that exercises every rule of both walks: nesting several levels
// deep, a camera and a layer out of its window that hide what is listed
// under them (a layer active itself among it), flat and 3D layers, and a
// linked layer, whose place in vecChildren is no longer its place in the
// document's nesting.
void Build(test::LayerTree& tree) {
    Node& group = tree.AddLayer(tree.root(), "group.png");
    Node& a = tree.AddLayer(group, "a.png");
    tree.AddLayer(a, "a1.png", true);
    tree.AddLayer(a, "a2.png");
    Node& b = tree.AddLayer(group, "b.png", true);
    Node& camera = tree.AddLayer(tree.root());
    camera.bIsCamera = true;
    tree.AddLayer(camera, "under-camera.png");
    Node& gone = tree.AddLayer(tree.root(), "gone.png");
    gone.fStartTime = 2.0f;
    gone.fEndTime = 4.0f;
    Node& active = tree.AddLayer(gone, "active-itself.png");
    active.fStartTime = 0.0f;
    active.fEndTime = 100.0f;
    Node& moved = tree.AddLayer(tree.root(), "moved.png");
    tree.AddLayer(moved, "below-moved.png", true);
    tree.AddLayer(tree.root(), "last.png");
    tree.Link(moved, b);
}

// Every host call of a resource walk and a frame's drawing at each of
// `times`, through the walks' orders or through the tree itself, the host
// refusing about `refusedPercent` of the creates.
std::vector<std::string> Frames(bool throughWalk, std::initializer_list<float> times, int refusedPercent = 0) {
    RecReset();
    if (refusedPercent > 0) RecFailCreatesAtRandom(7, refusedPercent);
    HostApi host = test::RecordingHostApi();
    test::LayerTree tree{1280, 720};
    Build(tree);
    RenderWalk walk;
    BuildRenderWalk(walk, tree.root());
    DrawList list;
    DrawRecordPool pool;
    Matrix4 identity;
    const std::string folder;
    for (float time : times) {
        if (throughWalk) {
            PrepareResources(host, walk, &tree.root(), folder, nullptr);
        } else {
            PrepareResources(host, tree.root(), &tree.root(), folder);
        }
        RecycleDrawRecords(list, pool);
        const DrawTraversal traversal{&tree.root(), time, folder, list, pool, &GetVideoPlayer()};
        if (throughWalk) {
            CollectDrawRecords(walk, traversal);
        } else {
            CollectDrawRecords(tree.root(), traversal);
        }
        FlushDrawList(list, Vec3{}, identity);
    }
    FreeDrawRecords(list, pool);
    std::vector<std::string> calls = test::RecordedCalls();
    RecReset();
    return calls;
}

// Refused creates leave layers without their objects for a frame or more:
// the walk's steps must take the objects once they exist, and no sooner.
TEST(RenderWalk, MakesTheSameHostCallsAsTheTreeWalks) {
    for (int refused : {0, 50}) {
        const std::vector<std::string> expected = Frames(false, {1.0f, 3.0f, 5.0f, 3.0f, 1.0f}, refused);
        ASSERT_GT(expected.size(), 20u);
        EXPECT_EQ(Frames(true, {1.0f, 3.0f, 5.0f, 3.0f, 1.0f}, refused), expected) << refused;
    }
}

}  // namespace
}  // namespace mova
