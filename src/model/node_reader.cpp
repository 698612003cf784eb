#include "model/node_reader.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "log/log.h"
#include "model/category.h"
#include "model/keyframes.h"
#include "model/local_text.h"
#include "model/scan.h"

namespace mova {
namespace {

using ValueReader = void (*)(ReadContext& context, Node& node, const char* text);

struct ValueElement {
    const char* name;
    ValueForm form;
    ValueReader read;
};

bool IsOne(const char* text) {
    int32_t value = 0;
    ScanInt(text, value);
    return value == 1;
}

// The elements that set one field from their text, in the order they are
// tried.
constexpr ValueElement kValueElements[] = {
    {"setted_parent", ValueForm::kInt, [](ReadContext&, Node& n, const char* t) { ScanInt(t, n.nSettedParentId); }},
    {"width", ValueForm::kSize, [](ReadContext&, Node& n, const char* t) { ScanInt(t, n.nWidth); }},
    {"height", ValueForm::kSize, [](ReadContext&, Node& n, const char* t) { ScanInt(t, n.nHeight); }},
    {"is_3d", ValueForm::kFlag, [](ReadContext&, Node& n, const char* t) { n.bIs3D = IsOne(t); }},
    {"is_mp4", ValueForm::kFlag,
     [](ReadContext& c, Node& n, const char* t) {
         n.bIsMp4 = IsOne(t);
         if (n.bIsMp4) c.bHasVideo = true;
     }},
    {"time", ValueForm::kTime, [](ReadContext&, Node& n, const char* t) { ScanFloat4(t, n.fTime); }},
    {"blending_mode", ValueForm::kInt, [](ReadContext&, Node& n, const char* t) { ScanInt(t, n.nBlendingMode); }},
    {"name", ValueForm::kText, [](ReadContext&, Node& n, const char* t) { n.strName = Utf8ToLocal(t); }},
    {"type_name", ValueForm::kText, [](ReadContext&, Node& n, const char* t) { n.strTypeName = Utf8ToLocal(t); }},
    {"item_name", ValueForm::kText, [](ReadContext&, Node& n, const char* t) { n.strItemName = Utf8ToLocal(t); }},
    {"file_name", ValueForm::kText, [](ReadContext&, Node& n, const char* t) { n.strFileName = Utf8ToLocal(t); }},
    {"pos", ValueForm::kVec3, [](ReadContext&, Node& n, const char* t) { ScanVec3(t, n.vPos); }},
    {"rotate", ValueForm::kVec3, [](ReadContext&, Node& n, const char* t) { ScanVec3(t, n.vRotate); }},
    {"scale", ValueForm::kScale,
     [](ReadContext&, Node& n, const char* t) {
         // Percent in the document; a component the text leaves out is
         // divided too, so a default 1 becomes 0.01.
         ScanVec3(t, n.vScale);
         n.vScale = {n.vScale.x / 100.0f, n.vScale.y / 100.0f, n.vScale.z / 100.0f};
     }},
    {"anchorpoint", ValueForm::kVec3, [](ReadContext&, Node& n, const char* t) { ScanVec3(t, n.vAnchorPoint); }},
    {"orientation", ValueForm::kVec3, [](ReadContext&, Node& n, const char* t) { ScanVec3(t, n.vOrientation); }},
    {"camera_zoom", ValueForm::kCameraZoom,
     [](ReadContext&, Node& n, const char* t) {
         n.bIsCamera = true;   // any text makes the layer the camera, a number or not
         ScanFloat(t, n.vCameraZoom.x);
     }},
    {"alpha", ValueForm::kFloat, [](ReadContext&, Node& n, const char* t) { ScanFloat(t, n.vAlpha.x); }},
};

// What a child of a node element is, by its name, compared in this fixed
// order: the elements read on their own, then the value elements in
// kValueElements' order; any other name is passed over.
enum : uint8_t { kChildrenElement, kKeyframesElement, kSerialElement, kParentElement, kOtherElement, kFirstValueElement };
static_assert(kFirstValueElement + std::size(kValueElements) <= UINT8_MAX);

uint8_t KindByName(const xmlChar* name) {
    if (SameName(name, "children")) return kChildrenElement;
    if (SameName(name, "keyframes")) return kKeyframesElement;
    if (SameName(name, "keyframes_serial")) return kSerialElement;
    if (SameName(name, "parent")) return kParentElement;
    for (size_t i = 0; i < std::size(kValueElements); ++i) {
        if (SameName(name, kValueElements[i].name)) return static_cast<uint8_t>(kFirstValueElement + i);
    }
    return kOtherElement;
}

// libxml2 keeps one copy of each element name in the document's dictionary,
// so the elements of one name share its address, and the chain's answer for
// a name is kept by that address (a few slots tried from a hash of it). A
// name with an address of its own, as in a tree built without a dictionary,
// is compared again each time.
uint8_t KindOf(ElementKinds& kinds, const xmlChar* name) {
    if (!name) return kOtherElement;
    const auto address = reinterpret_cast<uintptr_t>(name);
    size_t slot = (address >> 3 ^ address >> 9) % ElementKinds::kSlots;
    for (int probe = 0; probe < 4; ++probe, slot = (slot + 1) % ElementKinds::kSlots) {
        if (kinds.names[slot] == name) return kinds.kinds[slot];
        if (!kinds.names[slot]) {
            kinds.names[slot] = name;
            kinds.kinds[slot] = KindByName(name);
            return kinds.kinds[slot];
        }
    }
    return KindByName(name);
}

void ReadChildren(ReadContext& context, Node& node, const xmlNode* children) {
    // Every child counts as a node element, whatever its name or kind.
    for (const xmlNode* element = children; element; element = element->next) {
        auto child = std::make_unique<Node>();
        node.vecChildren.push_back(child.get());
        ParseNode(context, *child.release(), element, &node);
    }
}

// False when the element has no "category": the rest of the node element is
// then left unread.
bool ReadKeyframesElement(ReadContext& context, Node& node, const xmlNode* element) {
    AttributeText data(element, "data");
    AttributeText category(element, "category");
    if (!category) {
        Log("pData = xmlGetProp(xml_child_node, KEY_STR_CATEGORY)");
        return false;
    }
    if (std::vector<Keyframe>* list = KeyframeListOf(node, category.get())) {
        ParseKeyframes(context.dataFile, element->children, data.get(), *list);
    } else {
        Log("Doesn't recognize identify:%s", category.get());
    }
    return true;
}

bool ReadSerialElement(ReadContext& context, Node& node, const xmlNode* element) {
    AttributeText data(element, "data");
    AttributeText category(element, "category");
    if (!category) {
        Log("pData = xmlGetProp(xml_child_node, KEY_STR_CATEGORY)");
        return false;
    }
    int selector = kAllComponents;
    Track* track = TrackOf(node, category.get(), selector);
    if (!track) return true;
    ParseSerial(context.dataFile, context.arena, element->children, data.get(), *track, selector);
    if (track == &node.trackScale) {
        // Percent to factor, over the whole track: samples an earlier "scale"
        // element of this node put there are divided again.
        context.arena.DivideValues(track->vecSamples, 100.0f);
    }
    return true;
}

// The document repeats the structural parent's id; a mismatch is only
// reported, the node stays where the document put it.
void CheckParent(const xmlNode* element, const Node* structuralParent) {
    ElementText text(element);
    if (!text) return;
    int32_t parentId = 0;
    ScanInt(text.get(), parentId);
    if (structuralParent && structuralParent->nId == parentId) return;
    Log("if (!pNodeParent || pNodeParent->nId != nParentId)(%d %d)",
        structuralParent ? structuralParent->nId : -1, parentId);
}

void ReadValueElement(ReadContext& context, Node& node, const xmlNode* element, const ValueElement& value) {
    ElementText text(element);
    if (text) value.read(context, node, text.get());
}

void ReadNodeElement(ReadContext& context, Node& node, const xmlNode* element, Node* structuralParent) {
    {
        AttributeText id(element, "id");
        if (!id) {
            Log("pData = xmlGetProp(xml_node, KEY_STR_ID)");
            return;
        }
        ScanInt(id.get(), node.nId);
    }
    node.pParent = structuralParent;
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const uint8_t kind = KindOf(context.elementKinds, child->name);
        if (kind == kChildrenElement) {
            ReadChildren(context, node, child->children);
        } else if (kind == kKeyframesElement) {
            if (!ReadKeyframesElement(context, node, child)) return;
        } else if (kind == kSerialElement) {
            if (!ReadSerialElement(context, node, child)) return;
        } else if (kind == kParentElement) {
            CheckParent(child, structuralParent);
        } else if (kind >= kFirstValueElement) {
            ReadValueElement(context, node, child, kValueElements[kind - kFirstValueElement]);
        }
    }
}

}  // namespace

std::optional<ValueForm> ValueFormOf(const char* name) {
    if (!name) return std::nullopt;
    for (const ValueElement& value : kValueElements) {
        if (std::strcmp(value.name, name) == 0) return value.form;
    }
    return std::nullopt;
}

void ParseNode(ReadContext& context, Node& node, const xmlNode* element, Node* structuralParent) {
    // A node's samples are placed when its elements have been read, its
    // parent's read so far before its own (the parent's "children" element
    // came between them).
    context.arena.Place();
    ReadNodeElement(context, node, element, structuralParent);
    context.arena.Place();
    if (!structuralParent) context.arena.ReleaseStage();
}

}  // namespace mova
