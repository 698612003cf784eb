// Loading small inline documents through the recording host's packed files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "documents.h"
#include "model/reader.h"
#include "model/tree.h"
#include "recorder.h"
#include "recording_api.h"
#include "work_dir.h"

namespace mova::test {

struct TreeDeleter {
    void operator()(Node* root) const { DeleteNodeTree(root); }
};
using Tree = std::unique_ptr<Node, TreeDeleter>;

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { RecReset(); }
    void TearDown() override { RecReset(); }

    // Writes `xml` as `path` (and `data` as its side file when given) and reads it.
    Tree Load(const std::string& xml, const std::string& data = std::string(),
              const std::string& path = "doc.xml") {
        WriteFile(path, xml);
        if (!data.empty()) WriteFile(SideDataPathOf(path), data);
        return Tree(LoadComposition(host, path, hasVideo));
    }
    // A root element holding `body`.
    Tree LoadBody(const std::string& body, const std::string& data = std::string()) {
        return Load("<layer id=\"0\">" + body + "</layer>", data);
    }
    int Logged(const std::string& message) const {
        int count = 0;
        for (const std::string& line : dir.LogLines()) count += LogMessage(line) == message;
        return count;
    }

    WorkDir dir{"reader"};
    HostApi host = RecordingHostApi();
    bool hasVideo = false;
};

}  // namespace mova::test
