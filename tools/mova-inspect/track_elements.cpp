// "keyframes" and "keyframes_serial" elements in the document pass.
#include <cstring>

#include "model/category.h"
#include "model/keyframes.h"
#include "model/node.h"
#include "model/scan.h"
#include "model/xml_text.h"
#include "scan_context.h"
#include "unread_text.h"
#include "value_checks.h"

namespace mova::inspect {
namespace {

// Elements the reader passes over inside one track element, gathered by name
// so that a document of a million frames gives one finding per name.
struct Skipped {
    int nCount = 0;
    long nFirstLine = 0;
};

// What ScanFrames gathers from one track element and ReportTally turns into findings. The frame
// count also decides whether a side data block is considered.
struct FrameTally {
    size_t nFrames = 0;
    std::map<std::string, Skipped> mapSkipped;  // "<tan_in> in a frame", "<expression>"
    Skipped noData;                             // serial frames without a "data" value
    Skipped unread;                             // "data" texts the reader stops in
    std::string strFirstUnread;                 // the first of them, told as the finding
};

// Remembers the line of the first occurrence and just counts the later ones; nFirstLine means
// nothing while nCount is 0.
void Tally(Skipped& skipped, long line) {
    if (skipped.nCount++ == 0) skipped.nFirstLine = line;
}

// A "data" text with something after the numbers the reader takes: one
// number for a serial track of one component, three otherwise.
void CheckDataText(const xmlNode* data, bool single, FrameTally& tally) {
    // The scan leaves end pointing into this text, so the text has to live until the messages
    // below are built.
    ElementText text(data);
    const char* end = nullptr;
    float value = 0;
    Vec3 vector;
    const int read = single ? ScanFloat(text.get(), value, &end) : ScanVec3(text.get(), vector, &end);
    const std::string rest = UnreadRest(end);
    // A text from which no number could be read is not reported here, nor is one with nothing left
    // over.
    if (read == 0 || rest.empty()) return;
    // The message is built for the first such text alone; later ones add to the count. For "1 2 3
    // 4" where three numbers are taken, the ignored part is the 4.
    if (tally.unread.nCount == 0) {
        const std::string hint = UnreadHint(text.get(), end, read == (single ? 1 : 3));
        tally.strFirstUnread = "\"" + std::string(text.get()) + "\": the reader takes \"" +
                               UnreadRest(std::string(text.get(), end).c_str()) + "\" and ignores \"" + rest + "\"" +
                               (hint.empty() ? "" : " (" + hint + ")");
    }
    Tally(tally.unread, NodeLine(data));
}

void ScanFrame(const xmlNode* frame, bool serial, bool single, FrameTally& tally) {
    bool hasData = false;
    for (const xmlNode* child = frame->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const char* name = reinterpret_cast<const char*>(child->name);
        if (!IsFrameElement(name, serial)) {
            // The key names the place as well, so the same element directly under the track
            // element is tallied apart.
            Tally(tally.mapSkipped["<" + std::string(name) + "> inside <frame>"], NodeLine(child));
        } else if (std::strcmp(name, "data") == 0 && ElementText(child)) {
            hasData = true;
            CheckDataText(child, single, tally);
        }
    }
    // A "data" element whose text tests false leaves hasData unset, so it counts as missing. Plain
    // keyframes without data are not tallied.
    if (serial && !hasData) Tally(tally.noData, NodeLine(frame));
}

FrameTally ScanFrames(const xmlNode* element, bool serial, bool single) {
    FrameTally tally;
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (IsElement(child, "frame")) {
            ++tally.nFrames;
            // The frame is counted before its content is looked at, so one without data still adds
            // to the list.
            ScanFrame(child, serial, single, tally);
        } else if (!(serial && IsElement(child, "expression"))) {
            Tally(tally.mapSkipped["<" + std::string(reinterpret_cast<const char*>(child->name)) + ">"],
                  NodeLine(child));
        }
    }
    return tally;
}

std::string Times(int count) { return count == 1 ? "" : " (" + std::to_string(count) + " times)"; }

void ReportTally(ScanContext& context, const FrameTally& tally, const char* elementName, int layer) {
    // One finding per name, at its first line and with the number of times; the map yields them in
    // name order.
    for (const auto& [what, skipped] : tally.mapSkipped) {
        AddFinding(context.scan.vecFindings, Severity::kWarning, "unknown-element", context.strFile,
                   skipped.nFirstLine, layer,
                   what + " in <" + elementName + "> is not read" + Times(skipped.nCount));
    }
    if (tally.unread.nCount > 0) {
        AddFinding(context.scan.vecFindings, Severity::kWarning, "unread-text", context.strFile,
                   tally.unread.nFirstLine, layer,
                   "<data> " + tally.strFirstUnread + " in <" + elementName + ">" + Times(tally.unread.nCount));
    }
    if (tally.noData.nCount > 0) {
        AddFinding(context.scan.vecFindings, Severity::kWarning, "frame-no-data", context.strFile,
                   tally.noData.nFirstLine, layer,
                   "<frame> without <data> plays the value (0, 0, 0)" + Times(tally.noData.nCount));
    }
}

// The side data block a "data" attribute names, taken only while the
// category's list is still empty.
void ScanDataAttribute(ScanContext& context, const char* data, size_t entrySize, long line, int layer,
                       size_t& have) {
    int32_t offset = 0;
    int32_t unused = 0;
    // Both integers must be there although the second is not used: "96 0" names the block at
    // offset 96, while "96" is reported and takes nothing.
    if (ScanIntPair(data, offset, unused) != 2) {
        AddFinding(context.scan.vecFindings, Severity::kWarning, "bad-data-attribute", context.strFile, line,
                   layer, "data=\"" + std::string(data) + "\" needs two integers: nothing is read");
        return;
    }
    have += context.sideData.Block(offset, entrySize, line, layer, context.scan.vecFindings);
}

}  // namespace

bool ScanTrackElement(ScanContext& context, const xmlNode* element, int layer, bool serial,
                      TrackCounts& counts) {
    const char* elementName = serial ? "keyframes_serial" : "keyframes";
    AttributeText data(element, "data");
    AttributeText category(element, "category");
    if (!category) return false;
    const long line = NodeLine(element);

    // TrackOf looks a category up on a node; a throwaway one serves, since all that is wanted is
    // whether the name is known and which component it selects.
    Node probe;
    int selector = kAllComponents;
    if (!TrackOf(probe, category.get(), selector)) {
        AddFinding(context.scan.vecFindings, Severity::kWarning, "unknown-category", context.strFile, line,
                   layer,
                   "<" + std::string(elementName) + "> category \"" + category.get() +
                       "\" is not known: the element is skipped");
        return true;
    }
    // The line is stored with emplace, which leaves an existing entry alone: when a category comes
    // twice in a layer, later findings point to its first element.
    ScanLayer& scanned = context.scan.vecLayers[static_cast<size_t>(layer)];
    (serial ? scanned.mapSerialLines : scanned.mapKeyframesLines).emplace(category.get(), line);

    // A frame holds a single number just when a serial track names one component; otherwise three
    // are expected.
    FrameTally tally = ScanFrames(element, serial, serial && selector != kAllComponents);
    ReportTally(context, tally, elementName, layer);
    // The count belongs to the layer and lasts across its elements. The element's own frames are
    // added before the test, so a block is taken only if neither they nor earlier elements gave
    // entries: after one with two frames, a later "data" attribute of that category and kind is
    // passed over.
    size_t& have = (serial ? counts.samples : counts.keyframes)[category.get()];
    have += tally.nFrames;
    if (have == 0 && data) {
        ScanDataAttribute(context, data.get(), DataEntrySize(serial, selector), line, layer, have);
    }
    return true;
}

}  // namespace mova::inspect
