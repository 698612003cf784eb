#include "session/lifecycle.h"

#include <algorithm>
#include <unordered_map>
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

void AddToIdMap(Node* node, void* context) {
    // The first node in walk order keeps an id that several nodes share.
    static_cast<Session*>(context)->mapIds.emplace(node->nId, node);
}

void CollectLinkAndInit(Node* node, void* context) {
    auto& s = *static_cast<Session*>(context);
    if (node->nSettedParentId != -1) {
        auto found = s.mapIds.find(node->nSettedParentId);
        if (found != s.mapIds.end()) s.mapLinks.emplace(node, found->second);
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

// Where each node to be moved stands in the child list it was read into.
// Moves only append to lists, so the place holds until the node leaves it.
struct Slots {
    const std::map<Node*, Node*>& links;
    std::unordered_map<const Node*, size_t> places;
};

void FindSlots(Node* node, void* context) {
    auto& slots = *static_cast<Slots*>(context);
    for (size_t i = 0; i < node->vecChildren.size(); ++i) {
        if (slots.links.count(node->vecChildren[i])) slots.places.emplace(node->vecChildren[i], i);
    }
}

// The node leaves a gap in its old parent's list, closed once every move is
// done: a parent that loses many children is then shifted once, not once
// per child.
void MoveUnder(Node* node, Node* newParent, const Slots& slots, std::vector<Node*>& gapped) {
    node->pOrigParent = node->pParent;
    if (Node* parent = node->pParent) {
        auto& siblings = parent->vecChildren;
        auto place = slots.places.find(node);
        if (place != slots.places.end() && siblings[place->second] == node) {
            siblings[place->second] = nullptr;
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
    WalkTree(s.pRoot, AddToIdMap, &s);
    WalkTree(s.pRoot, CollectLinkAndInit, &s);
    Slots slots{s.mapLinks, {}};
    if (!s.mapLinks.empty()) WalkTree(s.pRoot, FindSlots, &slots);
    std::vector<Node*> gapped;
    // In the order of the moved nodes' addresses, as the link map holds them.
    for (const auto& [node, newParent] : s.mapLinks) {
        if (MayMove(node, newParent)) MoveUnder(node, newParent, slots, gapped);
    }
    CloseGaps(gapped);
    BuildFrameWalk(s.frameWalk, *s.pRoot);
    // After the frame walk: the drawing reads the results where it keeps them.
    BuildRenderWalk(s.renderWalk, *s.pRoot);
    // Nothing reads the links afterwards; emptied now, they cannot outlive
    // the nodes they name.
    s.mapLinks.clear();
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
