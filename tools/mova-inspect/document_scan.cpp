#include "document_scan.h"

#include <climits>
#include <fstream>
#include <iterator>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "model/reader.h"
#include "model/scan.h"
#include "model/xml_text.h"
#include "native_file.h"
#include "scan_context.h"
#include "value_checks.h"

namespace mova::inspect {
namespace {

// The reader's options, so that libxml2 builds the same tree; errors are
// collected instead of suppressed, and lines past 65535 are kept.
constexpr int kParseOptions = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_BIG_LINES;
constexpr int kMaxXmlFindings = 20;

struct XmlErrors {
    std::vector<Finding>& findings;
    const std::string& file;
    int nCount = 0;
};

std::string Trimmed(const char* message) {
    std::string text = message ? message : "malformed XML";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

#if LIBXML_VERSION >= 21200
void CollectXmlError(void* context, const xmlError* error) {
#else
void CollectXmlError(void* context, xmlErrorPtr error) {
#endif
    auto& errors = *static_cast<XmlErrors*>(context);
    if (!error || ++errors.nCount > kMaxXmlFindings) return;
    Severity severity = error->level == XML_ERR_WARNING ? Severity::kWarning : Severity::kError;
    AddFinding(errors.findings, severity, "xml-error", errors.file, error->line, -1,
               "malformed XML, the parser recovers as it can: " + Trimmed(error->message));
}

xmlDocPtr Parse(const std::string& bytes, const std::string& path, std::vector<Finding>& findings) {
    XmlErrors errors{findings, path};
    xmlSetStructuredErrorFunc(&errors, CollectXmlError);
    xmlDocPtr doc = bytes.empty() ? nullptr
                                  : xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), path.c_str(),
                                                  "UTF-8", kParseOptions);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (errors.nCount > kMaxXmlFindings) {
        AddFinding(findings, Severity::kError, "xml-error", path, 0, -1,
                   std::to_string(errors.nCount - kMaxXmlFindings) + " more XML errors not listed");
    }
    return doc;
}

struct DocumentGuard {
    xmlDocPtr doc = nullptr;
    ~DocumentGuard() {
        if (doc) xmlFreeDoc(doc);
    }
};

class Scanner {
public:
    explicit Scanner(ScanContext& context) : c_(context) {}

    void Layer(const xmlNode* element, int index);

private:
    std::vector<Finding>& Findings() { return c_.scan.vecFindings; }
    ScanLayer& At(int index) { return c_.scan.vecLayers[static_cast<size_t>(index)]; }
    void NotALayer(const xmlNode* node, int index);
    bool ReadId(const xmlNode* element, int index);
    void Children(const xmlNode* children, int parent);
    void Parent(const xmlNode* element, int index);
    void StoppedAt(const xmlNode* element, int index);

    ScanContext& c_;
};

void Scanner::NotALayer(const xmlNode* node, int index) {
    At(index).bElement = false;
    const bool blank = node->type == XML_TEXT_NODE && xmlIsBlankNode(node);
    std::string what = node->type == XML_COMMENT_NODE ? "a comment" : blank ? "blank text" : "text or markup";
    AddFinding(Findings(), blank ? Severity::kInfo : Severity::kWarning, "missing-id", c_.strFile,
               At(index).nLine, index,
               what + " inside <children> is taken as a layer without \"id\": an empty group");
}

bool Scanner::ReadId(const xmlNode* element, int index) {
    AttributeText id(element, "id");
    if (!id) {
        AddFinding(Findings(), Severity::kError, "missing-id", c_.strFile, At(index).nLine, index,
                   "layer without \"id\": it keeps its defaults and nothing inside it is read");
        return false;
    }
    At(index).bHasId = true;
    if (ScanInt(id.get(), At(index).nId) == 0) {
        AddFinding(Findings(), Severity::kWarning, "bad-id", c_.strFile, At(index).nLine, index,
                   "id=\"" + std::string(id.get()) + "\" is not a number: the layer's id is -1");
    }
    return true;
}

void Scanner::Children(const xmlNode* children, int parent) {
    for (const xmlNode* node = children; node; node = node->next) {
        int index = static_cast<int>(c_.scan.vecLayers.size());
        ScanLayer layer;
        layer.nParent = parent;
        layer.nLine = NodeLine(node);
        c_.scan.vecLayers.push_back(std::move(layer));
        At(parent).vecChildren.push_back(index);
        Layer(node, index);
    }
}

// The document repeats the id of the layer an element is nested in; the
// reader only compares it.
void Scanner::Parent(const xmlNode* element, int index) {
    ElementText text(element);
    if (!text) return;
    int32_t said = 0;
    ScanInt(text.get(), said);
    int parent = At(index).nParent;
    if (parent >= 0 && At(parent).nId == said) return;
    std::string reason =
        parent < 0 ? "<parent> " + std::to_string(said) + " on the composition, which has none"
                   : "<parent> says " + std::to_string(said) + ", but the layer is nested in " +
                         std::to_string(At(parent).nId) + ": nesting decides, <parent> is only compared";
    AddFinding(Findings(), Severity::kWarning, "parent-mismatch", c_.strFile, NodeLine(element), index,
               reason);
}

void Scanner::StoppedAt(const xmlNode* element, int index) {
    int elements = 0;
    int layers = 0;
    for (const xmlNode* rest = element->next; rest; rest = rest->next) {
        if (rest->type != XML_ELEMENT_NODE) continue;
        ++elements;
        if (IsElement(rest, "children")) {
            for (const xmlNode* c = rest->children; c; c = c->next) ++layers;
        }
    }
    std::string reason = "<" + std::string(reinterpret_cast<const char*>(element->name)) +
                         "> without \"category\": the reader stops here";
    if (elements > 0) {
        reason += ", the " + std::to_string(elements) + (elements == 1 ? " element" : " elements") +
                  " after it in this layer";
        if (layers > 0) reason += " (with " + std::to_string(layers) + (layers == 1 ? " layer)" : " layers)");
        reason += elements == 1 ? " is not read" : " are not read";
    }
    AddFinding(Findings(), Severity::kError, "missing-category", c_.strFile, NodeLine(element), index,
               reason);
}

void Scanner::Layer(const xmlNode* element, int index) {
    if (element->type != XML_ELEMENT_NODE) return NotALayer(element, index);
    if (!ReadId(element, index)) return;
    TrackCounts counts;
    std::map<std::string, long> seen;
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const long line = NodeLine(child);
        const std::string name = reinterpret_cast<const char*>(child->name);
        if (name == "children") {
            Children(child->children, index);
        } else if (name == "keyframes" || name == "keyframes_serial") {
            if (!ScanTrackElement(c_, child, index, name == "keyframes_serial", counts)) {
                return StoppedAt(child, index);
            }
        } else if (name == "parent") {
            Parent(child, index);
        } else if (CheckValueElement(child, c_.strFile, line, index, Findings())) {
            auto [earlier, first] = seen.emplace(name, line);
            if (!first) {
                AddFinding(Findings(), Severity::kInfo, "repeated-element", c_.strFile, line, index,
                           "<" + name + "> again (first at line " + std::to_string(earlier->second) +
                               "): this later one wins");
            }
            At(index).mapElementLines[name] = line;
            if (name == "name") {
                if (ElementText text(child); text) At(index).strName = text.get();
            }
        } else {
            AddFinding(Findings(), Severity::kWarning, "unknown-element", c_.strFile, line, index,
                       "<" + name + "> is not an element the player knows: not read");
        }
    }
}

bool ReadBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void NoDocument(DocumentScan& scan, const std::string& path, const std::string& why) {
    AddFinding(scan.vecFindings, Severity::kError, "no-document", path, 0, -1,
               why + ": the player loads nothing");
}

}  // namespace

long NodeLine(const xmlNode* node) {
    for (; node; node = node->parent) {
        long line = xmlGetLineNo(node);
        if (line > 0) return line;
    }
    return 0;
}

DocumentScan ScanDocument(const std::string& path) {
    DocumentScan scan;
    std::string bytes;
    if (!ReadBytes(path, bytes)) return scan;
    scan.bRead = true;
    if (bytes.empty()) {
        NoDocument(scan, path, "the file is empty");
        return scan;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        NoDocument(scan, path, "the document is larger than libxml2 can take");
        return scan;
    }
    DocumentGuard parsed{Parse(bytes, path, scan.vecFindings)};
    if (!parsed.doc) {
        NoDocument(scan, path, "the document does not parse");
        return scan;
    }
    const xmlNode* root = xmlDocGetRootElement(parsed.doc);
    if (!root) {
        NoDocument(scan, path, "the document has no root element");
        return scan;
    }
    scan.bParsed = true;
    SideDataCheck sideData(path, SideDataPathOf(path));
    ScanContext context{scan, path, sideData};
    ScanLayer composition;
    composition.nLine = NodeLine(root);
    scan.vecLayers.push_back(std::move(composition));
    Scanner(context).Layer(root, 0);
    sideData.Finish(scan.vecFindings);
    return scan;
}

long LineOf(const ScanLayer& layer, const std::string& name) {
    auto found = layer.mapElementLines.find(name);
    return found == layer.mapElementLines.end() ? layer.nLine : found->second;
}

}  // namespace mova::inspect
