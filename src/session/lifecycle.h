// Bringing a composition into the Session and taking it out again.
//
// A load unloads, reads the play path and links: every node goes into the
// id map, gets its per-node animation set-up, and a node that names a
// setted parent is moved under it; then the frame's walk of the linked tree
// is built. The id map, the walk, the noise table and the tree live until
// the next unload.
#pragma once

#include "session/session.h"

namespace mova {

// Unloads, reads the play path and links. True when a composition is loaded.
bool OpenComposition(Session& s);

// Links a freshly read tree (s.pRoot) and records whether it has video.
// A move that would make a node its own ancestor, or the tree deeper than
// kMaxTreeDepth, is refused with a log line; that node stays where the
// document put it.
void LinkComposition(Session& s, bool hasVideo);

// Frees everything that lives as long as a loaded composition. Harmless when
// nothing is loaded.
void UnloadComposition(Session& s);

using TreeVisitor = void (*)(Node* node, void* context);

// Visits each node of the subtree after all of its children (post-order),
// along vecChildren; the child count is read again after every child.
void WalkTree(Node* node, TreeVisitor visitor, void* context);

}  // namespace mova
