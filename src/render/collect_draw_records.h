// The drawing traversal: one draw record per layer that is visible now and
// has its host objects, queued in drawing order.
#pragma once

#include <string>

#include "model/node.h"
#include "render/draw_records.h"
#include "video/video_player.h"

namespace mova {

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

}  // namespace mova
