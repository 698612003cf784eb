#include "composition_info.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace mova::preview {
namespace {

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

std::string ElementText(xmlNode* element) {
    xmlChar* text = xmlNodeListGetString(element->doc, element->children, 1);
    std::string out = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return out;
}

bool Named(xmlNode* n, const char* name) {
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

}  // namespace

InfoResult ReadCompositionInfo(const std::string& path, CompositionInfo& out, std::string& error) {
    out = CompositionInfo{};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return InfoResult::Unreadable;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    if (text.empty()) {
        error = "'" + path + "' is empty";
        return InfoResult::NotXml;
    }
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), path.c_str(),
                                                       "UTF-8", XML_PARSE_RECOVER | XML_PARSE_NOERROR |
                                                                    XML_PARSE_NOWARNING));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) {
        error = "'" + path + "' is not an XML document";
        return InfoResult::NotXml;
    }
    // The last element of a name wins, as when the library reads it.
    for (xmlNode* n = root->children; n; n = n->next) {
        if (Named(n, "width")) std::sscanf(ElementText(n).c_str(), "%d", &out.nWidth);
        if (Named(n, "height")) std::sscanf(ElementText(n).c_str(), "%d", &out.nHeight);
        if (Named(n, "time")) {
            float in = 0, length = 0;
            if (std::sscanf(ElementText(n).c_str(), "%f %f", &in, &length) == 2) {
                out.fDuration = length;
                out.bHasTime = true;
            }
        }
    }
    if (out.nWidth < 1 || out.nHeight < 1 || out.nWidth > 16384 || out.nHeight > 16384) {
        error = "'" + path + "' gives no usable size: the root needs \"width\" and \"height\" (1 to 16384)";
        return InfoResult::NoSize;
    }
    return InfoResult::Read;
}

}  // namespace mova::preview
