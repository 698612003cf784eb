#include "model/xml_text.h"

#include <cstring>
#include <limits>

#include <libxml/entities.h>

namespace mova {
namespace {

// Every document may spend this much on entities, and more in proportion to
// its own size.
constexpr size_t kEntityBudgetFloor = size_t{1} << 20;
constexpr size_t kEntityBudgetPerByte = 4;
// libxml2 stops nesting entities at 40 levels; anything deeper is refused.
constexpr int kMaxEntityNesting = 64;

bool IsText(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// What replacing the entity references of `list` costs: the bytes they add,
// and one for every node passed inside them. Text of the list itself lies in
// the document and costs nothing. Stops counting once past `limit`.
size_t EntityCost(const xmlDoc* doc, const xmlNode* list, size_t limit, int nesting) {
    size_t cost = 0;
    for (const xmlNode* node = list; node && cost <= limit; node = node->next) {
        if (nesting > 0) ++cost;
        if (IsText(node)) {
            if (nesting > 0 && node->content) cost += std::strlen(reinterpret_cast<const char*>(node->content));
        } else if (node->type == XML_ENTITY_REF_NODE) {
            if (nesting == 0) ++cost;
            if (cost > limit || nesting >= kMaxEntityNesting) return limit + 1;
            const xmlEntity* entity = xmlGetDocEntity(doc, node->name);
            if (entity) cost += EntityCost(doc, entity->children, limit - cost, nesting + 1);
        }
    }
    return cost;
}

// Takes what expanding `list` costs from the document's budget; false, with
// the budget spent, when it does not fit.
bool Afford(const xmlDoc* doc, const xmlNode* list) {
    EntityBudget own{kEntityBudgetFloor};
    EntityBudget* budget = doc && doc->_private ? static_cast<EntityBudget*>(doc->_private) : &own;
    size_t cost = EntityCost(doc, list, budget->nLeft, 0);
    if (cost > budget->nLeft) {
        // Spent for good: a refused text must not leave room for the next
        // one to be walked just as far.
        budget->nLeft = 0;
        budget->bSpent = true;
        return false;
    }
    budget->nLeft -= cost;
    return true;
}

}  // namespace

size_t EntityBudgetFor(size_t documentSize) {
    // Saturated: on a 32-bit target a document of 1 GiB would wrap it.
    constexpr size_t kMax = std::numeric_limits<size_t>::max();
    if (documentSize > (kMax - kEntityBudgetFloor) / kEntityBudgetPerByte) return kMax;
    return kEntityBudgetFloor + kEntityBudgetPerByte * documentSize;
}

void AttachEntityBudget(xmlDoc* doc, EntityBudget* budget) {
    if (doc) doc->_private = budget;
}

ElementText::ElementText(const xmlNode* element) {
    const xmlNode* first = element->children;
    if (!first) return;
    // Nearly every element holds exactly one text node; its content is what
    // the library's string builder would copy, so it is used where it lies.
    // Documents hold millions of these.
    if (IsText(first) && !first->next) {
        text_ = first->content;
        return;
    }
    if (!Afford(element->doc, first)) return;
    owned_ = xmlNodeListGetString(element->doc, first, 1);
    text_ = owned_;
}

ElementText::~ElementText() {
    if (owned_) xmlFree(owned_);
}

namespace {

// The attribute xmlHasProp finds: the element's first attribute of that
// name, whatever its namespace, else a default a DTD declares. Elements of a
// document without an internal subset have no defaults, and xmlHasProp
// looks for them only there, so its own walk is done here, in place; the
// reader asks a few thousand times a document.
const xmlAttr* FindAttribute(const xmlNode* element, const char* name) {
    if (element->type != XML_ELEMENT_NODE) return nullptr;
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        if (SameName(attribute->name, name)) return attribute;
    }
    if (!element->doc || !element->doc->intSubset) return nullptr;
    return xmlHasProp(element, BAD_CAST name);
}

}  // namespace

AttributeText::AttributeText(const xmlNode* element, const char* name) {
    const xmlAttr* attribute = FindAttribute(element, name);
    if (!attribute) return;
    // A value from the DTD's declaration has no entity references left.
    if (attribute->type == XML_ATTRIBUTE_NODE) {
        // Nearly every value is one text node, without entity references
        // to pay for: its content is what xmlGetProp would copy (it finds
        // the same attribute), so it is used where it lies.
        const xmlNode* first = attribute->children;
        if (first && IsText(first) && !first->next) {
            value_ = first->content;
            return;
        }
        if (!Afford(element->doc, first)) return;
    }
    owned_ = xmlGetProp(element, BAD_CAST name);
    value_ = owned_;
}

AttributeText::~AttributeText() {
    if (owned_) xmlFree(owned_);
}

}  // namespace mova
