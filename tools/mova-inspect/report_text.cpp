// The terminal report: the composition, its layers as the document nests
// them (and as linking moved them), their tracks, the findings, the layers
// at one time, and a summary line.
#include "native_file.h"
#include "report.h"
#include "text_table.h"
#include "track_info.h"

namespace mova::inspect {
namespace {

// One figure for the layer name columns of the layer, finding and time tables, so that a change
// reaches them together.
constexpr size_t kNameWidth = 28;
constexpr size_t kFileWidth = 32;

// The words keep a layer without an id apart from one whose id is -1.
std::string IdText(const LayerSummary& layer) { return layer.bHasId ? std::to_string(layer.nId) : "(none)"; }

// Shows nesting by indent: a layer directly under the composition has depth 1 and no indent, and
// one at depth 3 gets four spaces. Layers other than index 0 must have a depth of at least 1, or
// the unsigned width would wrap to a huge value.
std::string NameText(const LayerSummary& layer) {
    if (layer.nIndex == 0) return "(composition)";
    return std::string(static_cast<size_t>(layer.nDepth - 1) * 2, ' ') +
           (layer.strName.empty() ? "-" : layer.strName);
}

std::string Size(int32_t width, int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// A mode of -1 shows the bare word. Otherwise the number follows, since different modes can share
// the word "normal".
std::string BlendText(const LayerSummary& layer) {
    if (layer.nBlendingMode == -1) return layer.pBlend;
    return std::string(layer.pBlend) + " (" + std::to_string(layer.nBlendingMode) + ")";
}

// Copes with a composition that did not load: the document and any video module tried are still
// named.
std::string Header(const ReportInput& in) {
    const Inspection& inspection = in.inspection;
    std::string text = "document         " + inspection.options.strDocument + "\n";
    if (const Node* root = inspection.session.pRoot) {
        // The list holds the composition as well, so four entries read as "3 layers".
        text += "composition      " + Size(root->nWidth, root->nHeight) + ", " + Number(root->fTime[1]) +
                " s, " + std::to_string(in.layers.size() - 1) + " layers\n";
        text += "resource folder  " + NativePath(inspection.session.strResourceFolder) + "\n";
        text += std::string("resources        ") +
                (inspection.bResourcesReady ? "every layer gets its objects: playback starts"
                                            : "some layer lacks its objects: playback holds at the start") +
                "\n";
    } else {
        text += "composition      not loaded: the player has nothing to play\n";
    }
    // Nothing is said about the module when none was tried.
    if (in.inspection.videoModule.bTried) {
        text += "video module     " + in.inspection.videoModule.strName +
                (in.inspection.videoModule.bLoaded ? "" : " (not found)") + "\n";
    }
    return text;
}

std::string Layers(const ReportInput& in) {
    // The cells of each row below are matched to these columns by position, so a column added here
    // needs its cell in the same place there.
    TextTable table({{"LINE", true},
                     {"ID", true},
                     {"NAME", false, kNameWidth},
                     {"KIND"},
                     {"DIM"},
                     {"DRAWN", true},
                     {"FILE", false, kFileWidth},
                     {"WINDOW (s)"},
                     {"SIZE"},
                     {"BLEND"},
                     {"LINKED TO"}});
    for (const LayerSummary& layer : in.layers) {
        // A dash fills the cells that have nothing to show, such as the drawing place of a layer
        // that draws nothing.
        table.Row({std::to_string(layer.nLine), IdText(layer), NameText(layer), layer.pKind, layer.pDimension,
                   layer.nDrawOrder > 0 ? std::to_string(layer.nDrawOrder) : "-",
                   layer.strFile.empty() ? "-" : layer.strFile,
                   Number(layer.fStart) + "-" + Number(layer.fEnd), Size(layer.nWidth, layer.nHeight),
                   BlendText(layer), layer.strLink.empty() ? "-" : layer.strLink});
    }
    return "\nLAYERS, as the document nests them; DRAWN: their drawing order, 1 first (at the bottom): the\n"
           "first listed is drawn last, on top, and after its children; runs of 3D layers are then\n"
           "drawn far to near\n" +
           table.Text();
}

// Walks the children as linking left them, so it can differ from the nesting in the layer table.
// The recursion ends because linking refuses loops and trees that are too deep.
void TransformTree(const Inspection& inspection, const Node& node, int depth, std::string& text) {
    int index = IndexOf(inspection, &node);
    text += "  " + std::string(static_cast<size_t>(depth) * 2, ' ') + LayerLabel(inspection, index) + "\n";
    for (const Node* child : node.vecChildren) TransformTree(inspection, *child, depth + 1, text);
}

std::string Linked(const ReportInput& in) {
    bool moved = false;
    // The tree is printed only if linking put at least one layer under its target; otherwise it
    // would just repeat the document's nesting.
    for (const LayerSummary& layer : in.layers) moved = moved || layer.nLinkedParent >= 0;
    if (!moved) return "";
    std::string text = "\nTRANSFORM TREE, after linking moved layers under their setted_parent\n";
    // Uses the root without a test; TextReport calls this only when there is one.
    TransformTree(in.inspection, *in.inspection.session.pRoot, 0, text);
    return text;
}

std::string Tracks(const ReportInput& in) {
    TextTable table({{"LINE", true},
                     {"ID", true},
                     {"TRACK"},
                     {"SAMPLES", true},
                     {"TIME (s)"},
                     {"ORDER"},
                     {"KEYS", true},
                     {"EXPRESSION"}});
    // Layers without tracks add no rows, so the id in each row tells whose track it is.
    for (const LayerSummary& layer : in.layers) {
        const Node& node = *in.inspection.vecNodes[static_cast<size_t>(layer.nIndex)];
        const ScanLayer& scanned = in.inspection.scan.vecLayers[static_cast<size_t>(layer.nIndex)];
        for (const TrackInfo& track : TracksOf(node)) {
            // The scan keeps lines by category name; a name it lacks shows as a dash.
            auto line = scanned.mapSerialLines.find(track.pCategory->name);
            // Time and order are dashes when there are no samples, as with a track driven by its
            // expression alone. When there is an expression, its text is shown with what it was
            // recognised as.
            table.Row({line == scanned.mapSerialLines.end() ? "-" : std::to_string(line->second),
                       IdText(layer), track.pCategory->name, std::to_string(track.nSamples),
                       track.nSamples ? Number(track.fFirstTime) + "-" + Number(track.fLastTime) : "-",
                       track.nSamples ? (track.bInOrder ? "sorted" : "UNSORTED") : "-",
                       std::to_string(track.nKeyframes),
                       track.strExpression.empty()
                           ? "-"
                           : "\"" + track.strExpression + "\" -> " + track.strRecognised});
        }
    }
    // An empty table is replaced by a single sentence, so that no bare headings are printed.
    return table.Empty() ? "\nTRACKS: none animated\n"
                         : "\nTRACKS, animated by samples or expressions\n" + table.Text();
}

// Does not touch the root, so it also works for a composition that failed to load.
std::string Findings(const ReportInput& in) {
    const auto& findings = in.inspection.vecFindings;
    if (findings.empty()) return "\nFINDINGS: none\n";
    TextTable table({{"LINE", true}, {"SEVERITY"}, {"KIND"}, {"LAYER", false, kNameWidth}, {"REASON"}});
    for (const Finding& f : findings) {
        // A finding may have no line (0 or less) or no layer (below 0), and then shows a dash;
        // layer 0 is the composition and is labelled.
        table.Row({f.nLine > 0 ? std::to_string(f.nLine) : "-", SeverityName(f.severity), f.strCode,
                   f.nLayer >= 0 ? LayerLabel(in.inspection, f.nLayer) : "-", f.strReason});
    }
    return "\nFINDINGS in " + in.inspection.options.strDocument + "\n" + table.Text();
}

std::string Triple(const Vec3& v) { return Number(v.x) + " " + Number(v.y) + " " + Number(v.z); }

// Puts a space before each number except the first, so the row has no leading or trailing blank.
std::string MatrixRow(const Matrix4& m, int row) {
    std::string text;
    for (int column = 0; column < 4; ++column) text += (column ? " " : "") + Number(m.at(row, column));
    return text;
}

// Needs pAt to be set and the composition loaded; TextReport tests both. Two tables are filled
// side by side, one with values and one with matrices, because a single row would be too wide to
// read.
std::string At(const ReportInput& in) {
    const AtReport& at = *in.pAt;
    std::string title = "\nAT " + Number(at.fTime) + " s";
    // Any difference between the two times counts as clamping, and both are then shown, so that
    // the reader does not take the values for those of the time asked for.
    if (at.fTime != at.fAsked) title += " (asked " + Number(at.fAsked) + " s, clamped into the composition)";
    TextTable table({{"ID", true},
                     {"NAME", false, kNameWidth},
                     {"DRAWN"},
                     {"POSITION"},
                     {"ROTATION"},
                     {"SCALE"},
                     {"OPACITY", true},
                     {"HOW, OR WHY NOT"}});
    // The drawing matrix as the host receives it: y and z exchanged, so the
    // last row is the world translation's x, z, y.
    TextTable matrices({{"ID", true},
                        {"NAME", false, kNameWidth},
                        {"DRAWING MATRIX ROW 1"},
                        {"ROW 2"},
                        {"ROW 3"},
                        {"ROW 4 (x z y)"}});
    for (const LayerAt& layer : at.vecLayers) {
        // Pairs each evaluated layer with its summary through nIndex, since the two lists need not
        // match by position. Without a partner there is no id or name to print, and the layer is
        // left out of both tables.
        const LayerSummary* summary = nullptr;
        for (const LayerSummary& s : in.layers) {
            if (s.nIndex == layer.nIndex) summary = &s;
        }
        if (!summary) continue;
        table.Row({IdText(*summary), NameText(*summary), layer.bDrawn ? "yes" : "no", Triple(layer.vPosition),
                   Triple(layer.vRotation), Triple(layer.vScale), Number(layer.fOpacity), layer.strHow});
        const Matrix4& m = layer.matDraw;
        matrices.Row({IdText(*summary), NameText(*summary), MatrixRow(m, 0), MatrixRow(m, 1), MatrixRow(m, 2),
                      MatrixRow(m, 3)});
    }
    std::string text = title + "\n" + table.Text() + "\n" + matrices.Text();
    // Type 0 means that there is no camera line.
    if (at.camera.nCameraType != 0) {
        // The camera is stored as x, z, y, so the last two are exchanged back: a stored (10, -500,
        // 20) reads "10 20 -500". The eye and the target need the same exchange, or the view
        // direction would be wrong.
        text += "\n  camera: eye " +
                Triple({at.camera.vCameraEye.x, at.camera.vCameraEye.z, at.camera.vCameraEye.y}) +
                ", looking at " +
                Triple({at.camera.vCameraTarget.x, at.camera.vCameraTarget.z, at.camera.vCameraTarget.y}) +
                ", field of view " + Number(at.camera.fCameraFov) + " degrees\n";
    }
    return text;
}

}  // namespace

// Works without a loaded composition too: an empty layer list gives zero layers and tracks, while
// the findings are still counted.
std::string SummaryLine(const ReportInput& in) {
    size_t tracks = 0;
    for (const LayerSummary& layer : in.layers) {
        for (const TrackInfo& track : TracksOf(*in.inspection.vecNodes[static_cast<size_t>(layer.nIndex)])) {
            // A listed track counts only if it is marked as animated.
            if (track.bAnimated) ++tracks;
        }
    }
    FindingCounts counts = CountFindings(in.inspection.vecFindings);
    // Adds an "s" unless the count is exactly 1: "1 error", but "0 errors". The word "info" is
    // written without it.
    auto plural = [](int n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    // Takes the composition off the count; the test keeps an empty list from wrapping round to a
    // huge unsigned number.
    size_t layers = in.layers.empty() ? 0 : in.layers.size() - 1;
    return in.inspection.options.strDocument + ": " + plural(static_cast<int>(layers), "layer") + ", " +
           plural(static_cast<int>(tracks), "animated track") + "; " + plural(counts.nError, "error") + ", " +
           plural(counts.nWarning, "warning") + ", " + std::to_string(counts.nInfo) + " info";
}

std::string TextReport(const ReportInput& in) {
    std::string text = Header(in);
    // These sections follow nodes and the root, so they are left out when nothing was loaded.
    if (in.inspection.session.pRoot) text += Layers(in) + Linked(in) + Tracks(in);
    text += Findings(in);
    if (in.pAt && in.inspection.session.pRoot) text += At(in);
    // The summary comes last, so that with several compositions each report ends in its own line
    // of totals.
    return text + "\n" + SummaryLine(in) + "\n";
}

}  // namespace mova::inspect
