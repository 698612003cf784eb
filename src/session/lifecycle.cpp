#include "session/lifecycle.h"

#include <algorithm>
#include <map>
#include <vector>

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

// Where a node to move stands in its parent's list before any move.
struct Slot {
    Node* pNode;
    size_t nIndex;
};

// Moving a node out of a list of a million siblings by erasing it takes time
// in proportion to the list, and a document may move every one of them.
// Instead a move leaves the node's old slot empty, and each list that lost a
// node is closed up once, when the moves are done (also if one of them
// throws): the lists end up exactly as erasing each node in turn leaves them.
// A node moves at most once, so the slots found before the first move stay
// where they are; nodes moved in are appended behind them.
class MoveSlots {
public:
    explicit MoveSlots(const std::map<Node*, Node*>& links) {
        for (const auto& [node, newParent] : links) {
            if (node->pParent) parents_.push_back(node->pParent);
        }
        std::sort(parents_.begin(), parents_.end());
        parents_.erase(std::unique(parents_.begin(), parents_.end()), parents_.end());
        for (Node* parent : parents_) {
            for (size_t i = 0; i < parent->vecChildren.size(); ++i) {
                Node* child = parent->vecChildren[i];
                if (links.count(child)) slots_.push_back({child, i});
            }
        }
        // In the links' order, the order of the nodes' addresses.
        std::sort(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) { return a.pNode < b.pNode; });
        next_ = slots_.begin();
    }
    ~MoveSlots() {
        for (Node* parent : parents_) std::erase(parent->vecChildren, nullptr);
    }
    MoveSlots(const MoveSlots&) = delete;
    MoveSlots& operator=(const MoveSlots&) = delete;

    // Asked once per node, in the links' order.
    const Slot* SlotOf(const Node* node) {
        while (next_ != slots_.end() && next_->pNode < node) ++next_;
        return next_ != slots_.end() && next_->pNode == node ? &*next_ : nullptr;
    }

private:
    std::vector<Node*> parents_;
    std::vector<Slot> slots_;
    std::vector<Slot>::const_iterator next_;
};

void MoveUnder(Node* node, Node* newParent, const Slot* slot) {
    node->pOrigParent = node->pParent;
    if (Node* parent = node->pParent) {
        if (slot) parent->vecChildren[slot->nIndex] = nullptr;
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
    {
        MoveSlots slots(s.mapLinks);
        for (const auto& [node, newParent] : s.mapLinks) {
            const Slot* slot = slots.SlotOf(node);
            if (MayMove(node, newParent)) MoveUnder(node, newParent, slot);
        }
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
