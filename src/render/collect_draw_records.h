// The drawing traversal: one draw record per layer that is visible now and
// has its host objects, queued in drawing order.
#pragma once

#include <string>

#include "model/node.h"
#include "render/draw_records.h"
#include "render/render_walk.h"
#include "video/video_player.h"

namespace mova {

// The tolerance goes on the time before both comparisons, so a layer shows
// from a millisecond before its start to a millisecond before its end.
inline constexpr double kTimeWindowTolerance = 0.001;

// The traversal's time test of a layer (never of the composition itself).
bool InTimeWindow(const Node& node, float time);

// Whether a window from `start` to `end` passes that test at some time of a
// composition `duration` seconds long.
bool WindowMeetsComposition(double start, double end, double duration);

// A flat layer is drawn only from an opacity of 1 % (its whole percent, as
// the alpha is truncated); a layer in 3D is drawn whatever its opacity.
bool FlatLayerShowsAt(float opacity);

// What the traversal reads and fills besides the node it is at.
struct DrawTraversal {
    const Node* pRoot;                      // the composition: always visited, never time-tested
    float fCompositionTime;                 // seconds
    const std::string& strResourceFolder;   // names a video layer's file for its frame upload
    DrawList& drawList;
    DrawRecordPool& drawRecordPool;
    VideoPlayer* pVideoPlayer;              // uploads video layers' frames; null: they show nothing
};

// Follows the document's nesting (`vecDrawList`), last listed first, and
// queues a node after everything listed under it. Video layers get their
// current frame uploaded on the way.
void CollectDrawRecords(Node& node, const DrawTraversal& traversal);

// The same over the walk's drawing order, built for the traversal's root:
// the same records in the same order, the same host calls.
void CollectDrawRecords(RenderWalk& walk, const DrawTraversal& traversal);

}  // namespace mova
