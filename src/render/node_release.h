// Destroying one node: what it owns outside the model (its video and its
// host objects), then the record itself.
#pragma once

#include "model/node.h"
#include "video/video_player.h"

namespace mova {

// Closes the video of a video layer (in `videoPlayer`, null for a
// composition without video layers), frees the tracks' expression states,
// releases the host objects through slot 0 (the bitmap's own texture only
// with its bitmap), then frees the record. The children are not touched: a
// composition is destroyed children first, by a post-order walk.
void DestroyNode(Node* node, VideoPlayer* videoPlayer);

}  // namespace mova
