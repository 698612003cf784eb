#include "session/lifecycle.h"

#include <algorithm>

#include "animation/node_animation.h"
#include "model/reader.h"
#include "model/tree.h"
#include "render/draw_records.h"
#include "render/node_release.h"
#include "session/log.h"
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

void MoveUnder(Node* node, Node* newParent) {
    node->pOrigParent = node->pParent;
    if (Node* parent = node->pParent) {
        auto& siblings = parent->vecChildren;
        auto at = std::find(siblings.begin(), siblings.end(), node);
        if (at != siblings.end()) siblings.erase(at);
        node->pParent = nullptr;
    }
    newParent->vecChildren.push_back(node);
    node->pParent = newParent;
}

void ReadyVideo() {
    VideoPlayer& player = GetVideoPlayer();
    if (HasInstance(player)) player.bReady = !InstanceHasOpenVideo(player);
}

void FreeNode(Node* node, void*) { DestroyNode(node); }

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
    // In the order of the moved nodes' addresses, as the link map holds them.
    for (const auto& [node, newParent] : s.mapLinks) {
        if (MayMove(node, newParent)) MoveUnder(node, newParent);
    }
    // Nothing reads the links afterwards; emptied now, they cannot outlive
    // the nodes they name.
    s.mapLinks.clear();
    if (!s.pNoiseTable) s.pNoiseTable = BuildNoiseTable();
    s.bVideoPresent = hasVideo;
    if (s.bVideoPresent) ReadyVideo();
}

void UnloadComposition(Session& s) {
    FreeDrawRecords(s.drawList, s.drawRecordPool);
    if (s.bVideoPresent) {
        VideoPlayer& player = GetVideoPlayer();
        Close(player);
        player.bReady = false;
    }
    delete s.pNoiseTable;
    s.pNoiseTable = nullptr;
    s.mapIds.clear();
    if (s.pRoot) {
        WalkTree(s.pRoot, FreeNode, nullptr);
        s.pRoot = nullptr;
    }
}

}  // namespace mova
