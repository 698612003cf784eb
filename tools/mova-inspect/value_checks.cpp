#include "value_checks.h"

#include <cstring>

#include "model/node_reader.h"
#include "model/scan.h"
#include "model/xml_text.h"

namespace mova::inspect {
namespace {

using Form = ValueForm;

struct Place {
    const std::string& file;
    long line;
    int layer;
    std::vector<Finding>& findings;
    std::string element;  // "<pos>"
};

void Report(Place& at, Severity severity, const char* code, const std::string& reason) {
    AddFinding(at.findings, severity, code, at.file, at.line, at.layer, at.element + " " + reason);
}

std::string Quoted(const char* text) { return "\"" + std::string(text) + "\""; }

// A blank before a comma ends the scan there: "50 ,200" is one number.
std::string CommaHint(const char* text) {
    return std::strstr(text, " ,") ? " (no blank may stand before a comma)" : "";
}

void CheckFlag(Place& at, const char* text) {
    int32_t value = 0;
    if (ScanInt(text, value) == 0) {
        Report(at, Severity::kWarning, "unreadable-value", Quoted(text) + " is not a number: it counts as 0");
    } else if (value != 0 && value != 1) {
        Report(at, Severity::kWarning, "flag-value",
               "is " + std::to_string(value) + ": only 1 turns it on, so it stays off");
    }
}

void CheckVec3(Place& at, const char* text, bool scale) {
    Vec3 value;
    int read = ScanVec3(text, value);
    if (read == 0) {
        Report(at, Severity::kWarning, "unreadable-value", Quoted(text) + " is not a number: ignored");
    } else if (read < 3 && scale) {
        Report(at, Severity::kWarning, "partial-value",
               "gives " + std::to_string(read) +
                   " of 3 numbers: the components it leaves out are divided by 100 too and become 1 %" +
                   CommaHint(text));
    } else if (read < 3) {
        Report(at, Severity::kInfo, "partial-value",
               "gives " + std::to_string(read) + " of 3 numbers: the others keep their values" +
                   CommaHint(text));
    }
}

void CheckTime(Place& at, const char* text) {
    float values[4] = {0, 0, 0, 0};
    int read = ScanFloat4(text, values);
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
    switch (form) {
        case Form::kInt:
            if (ScanInt(text, integer) == 0) {
                Report(at, Severity::kWarning, "unreadable-value",
                       Quoted(text) + " is not a number: ignored");
            }
            break;
        case Form::kFloat:
            if (ScanFloat(text, real) == 0) {
                Report(at, Severity::kWarning, "unreadable-value",
                       Quoted(text) + " is not a number: ignored");
            }
            break;
        case Form::kCameraZoom:
            if (ScanFloat(text, real) == 0) {
                Report(at, Severity::kWarning, "unreadable-value",
                       Quoted(text) + " is not a number: the layer is still the camera, its zoom unchanged");
            }
            break;
        case Form::kFlag: CheckFlag(at, text); break;
        case Form::kTime: CheckTime(at, text); break;
        case Form::kVec3: CheckVec3(at, text, false); break;
        case Form::kScale: CheckVec3(at, text, true); break;
        case Form::kText: break;
    }
}

}  // namespace

bool CheckValueElement(const xmlNode* element, const std::string& file, long line, int layer,
                       std::vector<Finding>& findings) {
    const char* name = reinterpret_cast<const char*>(element->name);
    const std::optional<ValueForm> form = ValueFormOf(name);
    if (!form) return false;
    Place at{file, line, layer, findings, "<" + std::string(name) + ">"};
    ElementText text(element);
    if (!text) {
        Report(at, Severity::kInfo, "empty-element", "has no text: ignored");
    } else {
        CheckNumber(at, *form, text.get());
    }
    return true;
}

bool IsFrameElement(const char* name, bool serial) {
    if (std::strcmp(name, "time") == 0 || std::strcmp(name, "data") == 0) return true;
    if (serial) return false;
    for (const char* known : {"tan_in", "tan_out", "flags", "interpolation_in", "interpolation_out"}) {
        if (std::strcmp(name, known) == 0) return true;
    }
    return false;
}

}  // namespace mova::inspect
