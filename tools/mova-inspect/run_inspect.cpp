#include "run_inspect.h"

#include <map>

#include "content_checks.h"
#include "options.h"
#include "report.h"

namespace mova::inspect {
namespace {

bool HasVideoLayer(const Inspection& inspection) {
    for (const Node* node : inspection.vecNodes) {
        if (node && KindOf(*node) == LayerKind::kVideo) return true;
    }
    return false;
}

// A module stays loaded for the rest of the process, as the player's does,
// and is loaded only for a document with a video layer.
const VideoModule& VideoModuleFor(const Inspection& inspection) {
    static const VideoModule none;
    static std::map<std::string, VideoModule> loaded;
    if (!HasVideoLayer(inspection)) return none;
    const std::string& path = inspection.options.strVideoModule;
    auto found = loaded.find(path);
    if (found == loaded.end()) found = loaded.emplace(path, LoadVideoModule(path)).first;
    return found->second;
}

}  // namespace

bool Inspect(Inspection& inspection, const InspectOptions& options) {
    if (!LoadInspection(inspection, options)) return false;
    const VideoModule& module = VideoModuleFor(inspection);
    inspection.videoModule = module;
    if (inspection.bLoaded) {
        CheckComposition(inspection);
        CheckLinks(inspection);
        CheckFiles(inspection, module);
        CheckTracks(inspection);
        CheckVisibility(inspection);
        CheckFlatTransforms(inspection);
    }
    SortFindings(inspection.vecFindings);
    return true;
}

int RunInspect(const std::vector<std::string>& args, std::string& out, std::string& err) {
    InspectOptions options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        err += "mova-inspect: " + error + "\n" + kUsage;
        return kExitUsage;
    }
    Inspection inspection;
    if (!Inspect(inspection, options)) {
        err += "mova-inspect: cannot read " + options.strDocument + "\n";
        return kExitUsage;
    }

    AtReport at;
    if (options.bAt) at = EvaluateAt(inspection, options.fAt);
    std::vector<LayerSummary> layers = SummariseLayers(inspection);
    ReportInput input{inspection, layers, options.bAt ? &at : nullptr};
    out += options.bJson ? JsonReport(input) : TextReport(input);

    FindingCounts counts = CountFindings(inspection.vecFindings);
    return options.bStrict && counts.nWarning + counts.nError > 0 ? kExitFindings : kExitOk;
}

}  // namespace mova::inspect
