// The inspection as a terminal report or as JSON.
#pragma once

#include <string>
#include <vector>

#include "composition.h"
#include "evaluate_at.h"
#include "video_probe.h"

namespace mova::inspect {

// One layer as the reports show it.
struct LayerSummary {
    int nIndex = 0;
    int nDepth = 0;            // levels below the composition in the document
    int nDocumentParent = -1;  // index
    int nLinkedParent = -1;    // index of the layer linking moved it under, -1 when not moved
    std::string strLink;       // "", "7", "7 refused", "42 missing"
    bool bHasId = false;
    int32_t nId = -1;
    std::string strName;
    const char* pKind = "group";
    const char* pDimension = "-";  // "2D", "3D"; "-" for the composition
    std::string strFile;
    float fStart = 0.0f;
    float fEnd = 0.0f;
    int32_t nWidth = -1;
    int32_t nHeight = -1;
    int32_t nBlendingMode = -1;
    const char* pBlend = "normal";
    long nLine = 0;
    int nDrawOrder = 0;  // place in drawing order, 1 drawn first; 0 draws nothing
};

std::vector<LayerSummary> SummariseLayers(Inspection& inspection);

struct ReportInput {
    Inspection& inspection;
    const std::vector<LayerSummary>& layers;
    const AtReport* pAt;  // null without --at
};

std::string TextReport(const ReportInput& input);
std::string JsonReport(const ReportInput& input);

// "3 layers, 2 animated tracks; 1 error, 0 warnings, 2 infos"
std::string SummaryLine(const ReportInput& input);

}  // namespace mova::inspect
