// A finding: one thing in a document that will not play as its author meant,
// with where it stands and how much it matters.
#pragma once

#include <string>
#include <vector>

namespace mova::inspect {

enum class Severity { kInfo = 0, kWarning = 1, kError = 2 };

const char* SeverityName(Severity severity);

struct Finding {
    Severity severity = Severity::kInfo;
    std::string strCode;  // stable short name of the kind ("unknown-element", ...)
    std::string strFile;  // the document the line belongs to
    long nLine = 0;       // 0 when the document has no line for it
    int nLayer = -1;      // index of the layer in document order, -1 for none
    std::string strReason;
};

struct FindingCounts {
    int nInfo = 0;
    int nWarning = 0;
    int nError = 0;
};

void AddFinding(std::vector<Finding>& findings, Severity severity, const char* code, const std::string& file,
                long line, int layer, std::string reason);

FindingCounts CountFindings(const std::vector<Finding>& findings);

// By line, then severity (worst first), then kind, so that a report reads
// top to bottom like the document.
void SortFindings(std::vector<Finding>& findings);

}  // namespace mova::inspect
