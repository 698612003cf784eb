#include "model/xml_text.h"

namespace mova {

ElementText::ElementText(const xmlNode* element) {
    const xmlNode* first = element->children;
    if (!first) return;
    // Nearly every element holds exactly one text node; its content is what
    // the library's string builder would copy, so it is used where it lies.
    // Documents hold millions of these.
    if ((first->type == XML_TEXT_NODE || first->type == XML_CDATA_SECTION_NODE) && !first->next) {
        text_ = first->content;
        return;
    }
    owned_ = xmlNodeListGetString(element->doc, first, 1);
    text_ = owned_;
}

ElementText::~ElementText() {
    if (owned_) xmlFree(owned_);
}

AttributeText::AttributeText(const xmlNode* element, const char* name)
    : value_(xmlGetProp(element, BAD_CAST name)) {}

AttributeText::~AttributeText() {
    if (value_) xmlFree(value_);
}

}  // namespace mova
