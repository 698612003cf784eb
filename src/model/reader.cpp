#include "model/reader.h"

#include <climits>
#include <memory>
#include <new>

#include <libxml/parser.h>

#include "log/log.h"
#include "model/data_file.h"
#include "model/pak_file.h"
#include "model/node_reader.h"
#include "model/tree.h"
#include "model/xml_text.h"

namespace mova {
namespace {

// Recover from malformed input where possible, never touch the network, and
// leave entities unexpanded and external ones unloaded (no XML_PARSE_NOENT,
// no DTD loading); libxml2's own depth and entity-amplification limits stay
// on, and texts replace entities within the document's budget (xml_text.h).
// Blank text between elements is dropped for this parse only, so the
// process's libxml2 defaults are left alone, and the parser's complaints are
// not printed: the result says all the reader needs. Short texts (most of a
// document's numbers) are kept inside their nodes, which spares an
// allocation per text and makes freeing the document cheaper; the reader
// only reads the tree, which is all that option asks of it.
constexpr int kParseOptions = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOBLANKS |
                              XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

struct DocumentGuard {
    xmlDocPtr doc = nullptr;
    ~DocumentGuard() {
        if (doc) xmlFreeDoc(doc);
    }
};

struct DataFileGuard {
    DataFile& file;
    ~DataFileGuard() { CloseDataFile(file); }
};

struct TreeGuard {
    Node* root = nullptr;
    ~TreeGuard() { DeleteNodeTree(root); }
    Node* release() {
        Node* r = root;
        root = nullptr;
        return r;
    }
};

struct FileBuffer {
    std::unique_ptr<char[]> bytes;
    int size = 0;
};

// The whole document in one read into one buffer of exactly its size. Only
// what the host delivered is parsed (the read answers nothing: the position
// after it tells), so a short read or a file that shrank since its size was
// asked gives a shorter document, never bytes the host did not write.
FileBuffer ReadDocument(const HostApi& host, const std::string& path) {
    FileBuffer buffer;
    VyrPakHandle handle = nullptr;
    if (host.PakFOpen(path.c_str(), &handle) != 0 || !handle) return buffer;
    const PakExtent extent = MeasurePakFile(host, handle);
    // libxml2 takes the length as an int.
    if (extent.nSize > 0 && extent.nSize <= INT_MAX) {
        const auto size = static_cast<size_t>(extent.nSize);
        buffer.bytes.reset(new (std::nothrow) char[size]);
        if (buffer.bytes) {
            host.PAKFRead(buffer.bytes.get(), 1, size, handle);
            buffer.size = static_cast<int>(DeliveredBytes(host, handle, extent, 0, size));
        }
    }
    host.PakFClose(handle);
    return buffer;
}

Node* ReadTree(const HostApi& host, const std::string& path, bool& hasVideo) {
    EntityBudget entities;   // outlives the document it is attached to
    DocumentGuard parsed;
    {
        FileBuffer buffer = ReadDocument(host, path);
        if (!buffer.bytes) return nullptr;
        parsed.doc = xmlReadMemory(buffer.bytes.get(), buffer.size, path.c_str(), "UTF-8", kParseOptions);
        entities.nLeft = EntityBudgetFor(static_cast<size_t>(buffer.size));
    }
    if (!parsed.doc) {
        Log("Document not parse successfully. ");
        return nullptr;
    }
    const xmlNode* rootElement = xmlDocGetRootElement(parsed.doc);
    if (!rootElement) {
        Log("empty document. ");
        return nullptr;
    }

    DataFile dataFile;
    DataFileGuard closeDataFile{dataFile};
    OpenDataFile(dataFile, host, SideDataPathOf(path));

    TreeGuard tree{new Node};
    tree.root->fTime[1] = kEndlessDuration;
    tree.root->pSampleArena = std::make_unique<SampleArena>();
    ReadContext context{dataFile, *tree.root->pSampleArena};
    AttachEntityBudget(parsed.doc, &entities);
    ParseNode(context, *tree.root, rootElement, nullptr);
    if (entities.bSpent) Log("Document entities expand too far: texts that use them are left unread.");
    hasVideo = context.bHasVideo;
    return tree.release();
}

}  // namespace

Node* LoadComposition(const HostApi& host, const std::string& path, bool& hasVideo) {
    hasVideo = false;
    try {
        return ReadTree(host, path, hasVideo);
    } catch (const std::bad_alloc&) {
        // A document too large for memory is a load that failed; the guards
        // have freed what it had built.
        return nullptr;
    }
}

std::string SideDataPathOf(const std::string& documentPath) {
    size_t dot = documentPath.rfind('.');
    if (dot == std::string::npos) return documentPath;
    return documentPath.substr(0, dot + 1) + "data";
}

}  // namespace mova
