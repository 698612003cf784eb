/*
 * Builds, counts and orders the findings that the checks gather in one shared vector. Checks
 * append in whatever order they run, so the sort is what puts a report into document order.
 */
#include "finding.h"

#include <algorithm>

namespace mova::inspect {

const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::kError: return "error";
        case Severity::kWarning: return "warning";
        case Severity::kInfo: break;
    }
    return "info";
}

void AddFinding(std::vector<Finding>& findings, Severity severity, const char* code, const std::string& file,
                long line, int layer, std::string reason) {
    findings.push_back(Finding{severity, code, file, line, layer, std::move(reason)});
}

FindingCounts CountFindings(const std::vector<Finding>& findings) {
    FindingCounts counts;
    for (const Finding& f : findings) {
        switch (f.severity) {
            case Severity::kError: ++counts.nError; break;
            case Severity::kWarning: ++counts.nWarning; break;
            case Severity::kInfo: ++counts.nInfo; break;
        }
    }
    return counts;
}

void SortFindings(std::vector<Finding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        if (a.nLine != b.nLine) return a.nLine < b.nLine;
        if (a.severity != b.severity) return a.severity > b.severity;
        return a.strCode < b.strCode;
    });
}

}  // namespace mova::inspect
