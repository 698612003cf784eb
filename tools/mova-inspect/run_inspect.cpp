/*
 * Turns an argument list into report text and an exit code. RunInspect parses the arguments,
 * expands them into documents and hands these one by one to InspectOne, which has Inspect load and
 * check the document and then renders the findings as text or JSON. A document that cannot be read
 * adds a line to the error text and the run goes on with the next. The exit codes are folded into
 * one by WorstExit.
 */
#include "run_inspect.h"

#include <map>

#include "command_line.h"
#include "composition_list.h"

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
    // The result is kept under its path whatever the load gave, so a path is tried once. Inserting
    // into a std::map moves no elements, so references returned earlier stay valid.
    if (found == loaded.end()) found = loaded.emplace(path, LoadVideoModule(path)).first;
    return found->second;
}

}  // namespace

bool Inspect(Inspection& inspection, const InspectOptions& options) {
    if (!LoadInspection(inspection, options)) return false;
    const VideoModule& module = VideoModuleFor(inspection);
    inspection.videoModule = module;
    // A document that was read but did not load skips the checks and still counts as inspected:
    // the findings gathered so far are sorted and reported.
    if (inspection.bLoaded) {
        CheckComposition(inspection);
        CheckLinks(inspection);
        CheckFiles(inspection, module);
        CheckTracks(inspection);
        CheckVisibility(inspection);
        CheckFlatTransforms(inspection);
        CheckCovered(inspection);
    }
    SortFindings(inspection.vecFindings);
    return true;
}

namespace {

// One composition's report; its exit status.
int InspectOne(const InspectOptions& options, std::string& out, std::string& err) {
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
    // Parsed as (strict and sum > 0) ? findings : ok. Without strict, errors still exit with 0;
    // info findings do not count even with it.
    return options.bStrict && counts.nWarning + counts.nError > 0 ? kExitFindings : kExitOk;
}

}  // namespace

int RunInspect(const std::vector<std::string>& args, std::string& out, std::string& err) {
    InspectCommand command;
    std::string error;
    std::vector<std::string> documents;
    if (!ParseOptions(args, command, error) ||
        !tools::ExpandCompositions(command.vecGiven, documents, error)) {
        err += tools::UsageError("mova-inspect", error);
        return kExitUsage;
    }
    if (command.bHelp || command.bVersion) {
        out += command.bHelp ? kUsage : tools::VersionText("mova-inspect");
        return kExitOk;
    }
    // Several JSON reports make one array, so that the output stays one document.
    const bool array = command.options.bJson && documents.size() > 1;
    if (array) out += "[\n";
    int worst = kExitOk;
    for (size_t i = 0; i < documents.size(); ++i) {
        // A fresh copy for each document, so that the shared command options keep no document
        // name.
        InspectOptions options = command.options;
        options.strDocument = documents[i];
        std::string report;
        worst = tools::WorstExit(worst, InspectOne(options, report, err));
        if (i > 0 && !report.empty() && (array || !out.empty())) out += array ? ",\n" : "\n";
        out += report;
    }
    if (array) out += "]\n";
    return worst;
}

}  // namespace mova::inspect
