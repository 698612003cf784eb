// Node trees built by hand for the rendering tests, as a load, linking and
// the transform would leave them, and helpers to read the recorded calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/node.h"
#include "recorder.h"

namespace mova::test {

class NodeTree {
public:
    explicit NodeTree(int width = 1280, int height = 720) {
        nodes_.push_back(std::make_unique<Node>());
        root().nWidth = width;
        root().nHeight = height;
        root().fTime[1] = 10.0f;
    }

    Node& root() { return *nodes_.front(); }

    // A layer nested and linked under `parent`, active all the time, drawn
    // at the origin; `fileName` empty for a group.
    Node& Add(Node& parent, const std::string& fileName = "", bool is3D = false) {
        nodes_.push_back(std::make_unique<Node>());
        Node& node = *nodes_.back();
        node.nId = static_cast<int32_t>(nodes_.size()) - 1;
        node.strFileName = fileName;
        node.bIs3D = is3D;
        node.nWidth = 100;
        node.nHeight = 50;
        node.fStartTime = 0.0f;
        node.fEndTime = 1000.0f;
        node.pParent = &parent;
        parent.vecChildren.push_back(&node);
        parent.vecDrawList.push_back(&node);
        return node;
    }

private:
    std::vector<std::unique_ptr<Node>> nodes_;
};

inline std::vector<std::string> RecordedCalls() {
    std::vector<std::string> calls;
    for (int i = 0; i < RecCallCount(); ++i) calls.emplace_back(RecCall(i));
    return calls;
}

// The recorded calls that contain `text`, in order.
inline std::vector<std::string> RecordedCalls(const std::string& text) {
    std::vector<std::string> calls;
    for (int i = 0; i < RecCallCount(); ++i) {
        std::string call = RecCall(i);
        if (call.find(text) != std::string::npos) calls.push_back(call);
    }
    return calls;
}

}  // namespace mova::test
