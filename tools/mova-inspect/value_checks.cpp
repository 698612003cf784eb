/*
 * Repeats the reader's scan on the text of one value element and reports where the result differs
 * from what the text suggests. CheckValueElement finds the form that belongs to the element's
 * name, gathers the place of the finding and hands the text to CheckNumber, which picks the scan
 * for that form. The scans give a count of numbers read and the position where they stopped; the
 * checks judge these two, and for flags and sizes the value as well. Findings are appended to the
 * caller's list.
 */
#include "value_checks.h"

#include <cstring>

#include "model/node_reader.h"
#include "model/scan.h"
#include "model/xml_text.h"
#include "unread_text.h"

namespace mova::inspect {
namespace {

using Form = ValueForm;

// Holds references to the caller's file name and findings, so it may not outlive the call that
// built it.
struct Place {
    const std::string& file;
    long line;
    int layer;
    std::vector<Finding>& findings;
    std::string element;  // "<pos>"
};

// The element's name is put in front, so a reason is worded as the rest of a sentence: "<pos> has
// no text: ignored".
void Report(Place& at, Severity severity, const char* code, const std::string& reason) {
    AddFinding(at.findings, severity, code, at.file, at.line, at.layer, at.element + " " + reason);
}

std::string Quoted(const char* text) { return "\"" + std::string(text) + "\""; }

// A blank before a comma ends the scan there: "50 ,200" is one number.
std::string CommaHint(const char* text) {
    return std::strstr(text, " ,") ? " (no blank may stand before a comma)" : "";
}

// Text the scan left unread, after it took `read` of `wanted` numbers: the
// value differs from what the text shows. True when there was any.
bool CheckUnread(Place& at, const char* text, const char* end, int read, int wanted) {
    const std::string rest = UnreadRest(end);
    // With no number read the callers report the whole text as unreadable, so a second finding
    // about its rest is held back.
    if (read == 0 || rest.empty()) return false;
    // UnreadRest serves here only to trim the blanks around the part that was read. For "24px" the
    // taken part is "24", the rest "px", and the hint speaks of units.
    const std::string taken = UnreadRest(std::string(text, end).c_str());
    const std::string hint = UnreadHint(text, end, read == wanted);
    Report(at, Severity::kWarning, "unread-text",
           Quoted(text) + ": the reader takes \"" + taken + "\" and ignores \"" + rest + "\"" +
               (hint.empty() ? "" : " (" + hint + ")"));
    return true;
}

// Width and height below 0 reach the host as they are: the composition's
// viewport, a video layer's bitmap, a 3D layer's quad.
void CheckSize(Place& at, int32_t value) {
    if (value >= 0) return;
    Report(at, Severity::kWarning, "negative-size",
           "is " + std::to_string(value) +
               ": a size below 0 is used as it is where a size counts (the composition's viewport, a "
               "video's bitmap, a 3D layer's quad)");
}

// A text can earn two findings: "2px" is reported for the unread "px" and for the value 2, while
// "1px" is reported only for its rest.
void CheckFlag(Place& at, const char* text) {
    int32_t value = 0;
    const char* end = nullptr;
    const int read = ScanInt(text, value, &end);
    CheckUnread(at, text, end, read, 1);
    if (read == 0) {
        Report(at, Severity::kWarning, "unreadable-value", Quoted(text) + " is not a number: it counts as 0");
    } else if (value != 0 && value != 1) {
        Report(at, Severity::kWarning, "flag-value",
               "is " + std::to_string(value) + ": only 1 turns it on, so it stays off");
    }
}

// The scanned vector itself is not used, only the count and the stop. For a position, "50 ,200"
// gives one unread-text warning, whose hint names the comma, and the partial-value note is
// dropped; a plain "50" leaves no rest and gets the note. For a scale, "50 ,200" gets the
// partial-value warning alone.
void CheckVec3(Place& at, const char* text, bool scale) {
    Vec3 value;
    const char* end = nullptr;
    int read = ScanVec3(text, value, &end);
    // A scale that stops early has its own warning, which names the comma.
    const bool unread = !(scale && read < 3) && CheckUnread(at, text, end, read, 3);
    if (read == 0) {
        Report(at, Severity::kWarning, "unreadable-value", Quoted(text) + " is not a number: ignored");
    } else if (read < 3 && scale) {
        Report(at, Severity::kWarning, "partial-value",
               "gives " + std::to_string(read) +
                   " of 3 numbers: the components it leaves out are divided by 100 too and become 1 %" +
                   CommaHint(text));
    } else if (read < 3 && !unread) {
        Report(at, Severity::kInfo, "partial-value",
               "gives " + std::to_string(read) + " of 3 numbers: the others keep their values" +
                   CommaHint(text));
    }
}

// Two or three numbers pass without a remark, since the in time and the duration are then both
// given. "5s" is reported twice, for its unread "s" and for the duration it lacks.
void CheckTime(Place& at, const char* text) {
    float values[4] = {0, 0, 0, 0};
    const char* end = nullptr;
    int read = ScanFloat4(text, values, &end);
    CheckUnread(at, text, end, read, 4);
    if (read == 0) {
        Report(at, Severity::kWarning, "unreadable-value", Quoted(text) + " is not a number: ignored");
    } else if (read == 1) {
        Report(at, Severity::kWarning, "partial-value",
               "gives only the in time: the duration keeps its value (0 for a layer)");
    }
}

void CheckNumber(Place& at, Form form, const char* text) {
    int32_t integer = 0;
    float real = 0;
    const char* end = nullptr;
    switch (form) {
        case Form::kInt:
        // A size is scanned like any other integer and differs only in the added test for values
        // below 0.
        case Form::kSize:
            if (ScanInt(text, integer, &end) == 0) {
                Report(at, Severity::kWarning, "unreadable-value",
                       Quoted(text) + " is not a number: ignored");
            } else {
                CheckUnread(at, text, end, 1, 1);
                if (form == Form::kSize) CheckSize(at, integer);
            }
            break;
        case Form::kFloat:
            if (ScanFloat(text, real, &end) == 0) {
                Report(at, Severity::kWarning, "unreadable-value",
                       Quoted(text) + " is not a number: ignored");
            } else {
                CheckUnread(at, text, end, 1, 1);
            }
            break;
        // Scanned like kFloat, but kept apart for its message: an unreadable zoom does not undo
        // the layer's being the camera.
        case Form::kCameraZoom:
            if (ScanFloat(text, real, &end) == 0) {
                Report(at, Severity::kWarning, "unreadable-value",
                       Quoted(text) + " is not a number: the layer is still the camera, its zoom unchanged");
            } else {
                CheckUnread(at, text, end, 1, 1);
            }
            break;
        case Form::kFlag: CheckFlag(at, text); break;
        case Form::kTime: CheckTime(at, text); break;
        case Form::kVec3: CheckVec3(at, text, false); break;
        case Form::kScale: CheckVec3(at, text, true); break;
        // Free text has no number to check, so whatever it holds is accepted.
        case Form::kText: break;
    }
}

}  // namespace

bool CheckValueElement(const xmlNode* element, const std::string& file, long line, int layer,
                       std::vector<Finding>& findings) {
    const char* name = reinterpret_cast<const char*>(element->name);
    const std::optional<ValueForm> form = ValueFormOf(name);
    // False tells the caller that the name is unknown; a known element returns true even when it
    // was reported.
    if (!form) return false;
    Place at{file, line, layer, findings, "<" + std::string(name) + ">"};
    // The scans' end pointers point into this text, so it has to stay alive until CheckNumber
    // returns.
    ElementText text(element);
    if (!text) {
        Report(at, Severity::kInfo, "empty-element", "has no text: ignored");
    } else {
        CheckNumber(at, *form, text.get());
    }
    return true;
}

}  // namespace mova::inspect
