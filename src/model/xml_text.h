// What the reader needs from libxml2's tree: element names and texts.
// Only the reader's own files include this; libxml2 types go no further.
#pragma once

#include <cstddef>

#include <libxml/tree.h>

namespace mova {

// Entity references are replaced in texts, and a small document can name an
// entity whose text is large, or entities made of entities, many times over.
// What entities add to texts is therefore taken from one budget per
// document: a text or attribute that would go past it reads as missing, and
// so does every later one that uses an entity. Texts without entities cost
// nothing.
struct EntityBudget {
    size_t nLeft = 0;      // bytes, and one for every node passed on the way
    bool bSpent = false;   // some text was refused
};

// The budget of a document `documentSize` bytes long.
size_t EntityBudgetFor(size_t documentSize);

// Texts and attributes of `doc` draw on `budget` from now on; it must outlive
// the reads. A document without one gives each text a budget of its own.
void AttachEntityBudget(xmlDoc* doc, EntityBudget* budget);

// True when libxml2's `text` is `name` (exact, case-sensitive; a null text
// is no name): what xmlStrcmp and xmlStrEqual answer, compared in place, as
// the reader asks millions of times.
inline bool SameName(const xmlChar* text, const char* name) {
    if (!text) return false;
    const unsigned char* a = text;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(name);
    for (; *a == *b; ++a, ++b) {
        if (*a == 0) return true;
    }
    return false;
}

// True for an element node called `name`.
inline bool IsElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && SameName(node->name, name);
}

// The text of an element: its text content with entity references replaced,
// or null when it has none (or its entities are over the budget). Held until
// the holder goes out of scope.
class ElementText {
public:
    explicit ElementText(const xmlNode* element);
    ~ElementText();
    ElementText(const ElementText&) = delete;
    ElementText& operator=(const ElementText&) = delete;

    const char* get() const { return reinterpret_cast<const char*>(text_); }
    explicit operator bool() const { return text_ != nullptr; }

private:
    const xmlChar* text_ = nullptr;
    xmlChar* owned_ = nullptr;
};

// An attribute's value, or null when the element lacks it (or its entities
// are over the budget).
class AttributeText {
public:
    AttributeText(const xmlNode* element, const char* name);
    ~AttributeText();
    AttributeText(const AttributeText&) = delete;
    AttributeText& operator=(const AttributeText&) = delete;

    const char* get() const { return reinterpret_cast<const char*>(value_); }
    explicit operator bool() const { return value_ != nullptr; }

private:
    const xmlChar* value_ = nullptr;
    xmlChar* owned_ = nullptr;   // a value libxml2 put together, freed with the holder
};

}  // namespace mova
