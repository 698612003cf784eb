#include "session/lifecycle.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "animation/node_animation.h"
#include "log/log.h"
#include "model/reader.h"
#include "model/tree.h"
#include "render/draw_records.h"
#include "render/node_release.h"
#include "render/render_walk.h"
#include "session/video_context.h"
#include "video/video_player.h"

namespace mova {
namespace {

struct NodeCounts {
    size_t nNodes = 0;
    size_t nSettedParents = 0;   // the most moves linking can make
};

void CountNodes(Node* node, void* context) {
    auto& counts = *static_cast<NodeCounts*>(context);
    ++counts.nNodes;
    if (node->nSettedParentId != -1) ++counts.nSettedParents;
}

void AddToIdMap(Node* node, void* context) { static_cast<Session*>(context)->mapIds.Add(node->nId, node); }

void CollectLinkAndInit(Node* node, void* context) {
    auto& s = *static_cast<Session*>(context);
    if (node->nSettedParentId != -1) {
        auto found = s.mapIds.find(node->nSettedParentId);
        if (found != s.mapIds.end()) s.mapLinks.push_back({node, found->second});
    }
    // Before any move, so that the drawing list keeps the document's nesting.
    InitNodeAnimation(*node);
}

// A move is refused when the new parent lies in the node's own subtree
// (the tree would become a loop that no walk leaves, and would lose its
// nodes), or when the moved subtree would reach deeper than the walks allow.
bool MayMove(const Node* node, const Node* newParent) {
    if (IsSelfOrAncestor(node, newParent)) {
        Log("setted_parent refused(%d %d): the layer would be its own ancestor", node->nId, newParent->nId);
        return false;
    }
    int room = kMaxTreeDepth - NodeDepth(newParent);
    if (SubtreeHeight(node, room + 1) > room) {
        Log("setted_parent refused(%d %d): deeper than %d levels", node->nId, newParent->nId, kMaxTreeDepth);
        return false;
    }
    return true;
}

bool ByNode(const LinkMove& a, const LinkMove& b) { return std::less<const Node*>()(a.pNode, b.pNode); }

// Where each node to be moved stands in the child list it was read into,
// kept in its move. Moves only append to lists, so the place holds until the
// node leaves it. Only a node with a setted parent can have a move.
void FindPlaces(Node* node, void* context) {
    auto& links = *static_cast<std::vector<LinkMove>*>(context);
    for (size_t i = 0; i < node->vecChildren.size(); ++i) {
        Node* child = node->vecChildren[i];
        if (child->nSettedParentId == -1) continue;
        auto move = std::lower_bound(links.begin(), links.end(), LinkMove{child, nullptr}, ByNode);
        if (move != links.end() && move->pNode == child) move->nPlace = i;
    }
}

// The node leaves a gap in its old parent's list, closed once every move is
// done: a parent that loses many children is then shifted once, not once
// per child.
void MoveUnder(const LinkMove& move, std::vector<Node*>& gapped) {
    Node* node = move.pNode;
    Node* newParent = move.pNewParent;
    node->pOrigParent = node->pParent;
    if (Node* parent = node->pParent) {
        auto& siblings = parent->vecChildren;
        if (move.nPlace < siblings.size() && siblings[move.nPlace] == node) {
            siblings[move.nPlace] = nullptr;
            gapped.push_back(parent);
        }
        node->pParent = nullptr;
    }
    newParent->vecChildren.push_back(node);
    node->pParent = newParent;
}

void CloseGaps(std::vector<Node*>& gapped) {
    std::sort(gapped.begin(), gapped.end());
    gapped.erase(std::unique(gapped.begin(), gapped.end()), gapped.end());
    for (Node* parent : gapped) std::erase(parent->vecChildren, nullptr);
}

void ReadyVideo() {
    VideoPlayer& player = GetVideoPlayer();
    if (HasInstance(player)) player.bReady = !InstanceHasOpenVideo(player);
}

void FreeNode(Node* node, void* videoPlayer) { DestroyNode(node, static_cast<VideoPlayer*>(videoPlayer)); }

}  // namespace

void WalkTree(Node* node, TreeVisitor visitor, void* context) {
    for (size_t i = 0; i < node->vecChildren.size(); ++i) WalkTree(node->vecChildren[i], visitor, context);
    visitor(node, context);
}

bool OpenComposition(Session& s) {
    UnloadComposition(s);
    bool hasVideo = false;
    s.pRoot = LoadComposition(s.host, s.strPlayPath, hasVideo);
    if (!s.pRoot) {
        Log("Mova Load failed!");
        return false;
    }
    LinkComposition(s, hasVideo);
    return true;
}

void LinkComposition(Session& s, bool hasVideo) {
    s.matIdentity = Matrix4();
    s.mapLinks.clear();
    // Counted first, so that the ids and the moves are each taken once.
    NodeCounts counts;
    WalkTree(s.pRoot, CountNodes, &counts);
    s.mapIds.Reserve(s.mapIds.size() + counts.nNodes);
    WalkTree(s.pRoot, AddToIdMap, &s);
    s.mapIds.Seal();
    s.mapLinks.reserve(counts.nSettedParents);
    WalkTree(s.pRoot, CollectLinkAndInit, &s);
    // Done in the order of the moved nodes' addresses; each node has one
    // move at most, as the walk visits it once.
    std::sort(s.mapLinks.begin(), s.mapLinks.end(), ByNode);
    if (!s.mapLinks.empty()) WalkTree(s.pRoot, FindPlaces, &s.mapLinks);
    std::vector<Node*> gapped;
    gapped.reserve(s.mapLinks.size());   // a parent for each move at most
    for (const LinkMove& move : s.mapLinks) {
        if (MayMove(move.pNode, move.pNewParent)) MoveUnder(move, gapped);
    }
    CloseGaps(gapped);
    BuildFrameWalk(s.frameWalk, *s.pRoot);
    // After the frame walk: the drawing reads the results where it keeps them.
    BuildRenderWalk(s.renderWalk, *s.pRoot);
    // Nothing reads the links afterwards; given back now, they cannot
    // outlive the nodes they name.
    s.mapLinks = std::vector<LinkMove>();
    if (!s.pNoiseTable) s.pNoiseTable = BuildNoiseTable();
    s.bVideoPresent = hasVideo;
    if (s.bVideoPresent) ReadyVideo();
}

void UnloadComposition(Session& s) {
    s.bUpdated = false;
    FreeDrawRecords(s.drawList, s.drawRecordPool);
    VideoPlayer* player = VideoPlayerOf(s);
    if (player) {
        Close(*player);
        player->bReady = false;
    }
    delete s.pNoiseTable;
    s.pNoiseTable = nullptr;
    s.mapIds.clear();
    ClearRenderWalk(s.renderWalk);
    if (s.pRoot) {
        WalkTree(s.pRoot, FreeNode, player);
        s.pRoot = nullptr;
    }
    // The nodes kept their results in the walk: nothing to hand back.
    DiscardFrameWalk(s.frameWalk);
}

}  // namespace mova
