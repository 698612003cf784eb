// The inspection as JSON, for pipelines: the same content as the terminal
// report, every number at full precision.
#include "json_writer.h"
#include "native_file.h"
#include "report.h"
#include "track_info.h"

namespace mova::inspect {
namespace {

// Kept on one line, in the order x, y, z.
void Vector(JsonWriter& json, const char* key, const Vec3& v) {
    json.Key(key).BeginArray(true).Number(v.x).Number(v.y).Number(v.z).EndArray();
}

// Writes null for a negative index, so that readers need not know about -1; 0 is a real index and
// is written as it is.
void IndexOrNull(JsonWriter& json, const char* key, int index) {
    json.Key(key);
    if (index >= 0) {
        json.Int(index);
    } else {
        json.Null();
    }
}

// The text, the recognised flag and the description are written for any expression. The members
// after them depend on its kind, and an expression without a state has none.
void Expression(JsonWriter& json, const Track& track) {
    const ExprState* state = track.pExprState.get();
    json.Key("expression").BeginObject().Key("text").String(track.strExpression.str());
    json.Key("recognised").Bool(state != nullptr).Key("description").String(DescribeExpression(track));
    // Wiggles can have several terms, so they form an array with one compact object for each.
    if (state && state->nKind == kExprWiggles) {
        json.Key("wiggles").BeginArray();
        for (const WiggleTerm& term : state->vecWiggles) {
            json.BeginObject(true).Key("component").Int(term.nComponent);
            json.Key("frequency")
                .Number(term.fFrequency)
                .Key("amplitude")
                .Number(term.fAmplitude)
                .EndObject();
        }
        json.EndArray();
    } else if (state && state->nKind == kExprTimeProduct) {
        json.Key("timeFactor").Number(state->fTimeFactor);
    } else if (state) {
        // A recognised expression of any other kind is described by its loop fields.
        json.Key("loopFunction").Int(state->nLoopFunc).Key("loopType").Int(state->nLoopType);
        json.Key("numKeys").Int(state->nNumKeys);
    }
    json.EndObject();
}

// Joins two sources: the track's data comes from the node, its line from the scan, matched by
// category name.
void Tracks(JsonWriter& json, const Node& node, const ScanLayer& scanned) {
    json.Key("tracks").BeginArray();
    for (const TrackInfo& track : TracksOf(node)) {
        json.BeginObject().Key("category").String(track.pCategory->name);
        auto line = scanned.mapSerialLines.find(track.pCategory->name);
        // 0 stands for a track whose line the scan did not record.
        json.Key("line").Int(line == scanned.mapSerialLines.end() ? 0 : line->second);
        json.Key("samples").Int(static_cast<long long>(track.nSamples));
        json.Key("timeRange");
        // Without samples there is no first or last time to give, so the range is null instead of
        // a misleading pair of numbers.
        if (track.nSamples) {
            json.BeginArray(true).Number(track.fFirstTime).Number(track.fLastTime).EndArray();
        } else {
            json.Null();
        }
        json.Key("inOrder")
            .Bool(track.bInOrder)
            .Key("keyframes")
            .Int(static_cast<long long>(track.nKeyframes));
        json.Key("animated").Bool(track.bAnimated);
        // The member is left out when the text is empty, so its presence tells that the track has
        // an expression.
        if (!track.strExpression.empty()) Expression(json, *track.pTrack);
        json.EndObject();
    }
    json.EndArray();
}

// The composition is listed here as well, so the array is one longer than the layer count in the
// summary.
void Layers(JsonWriter& json, const ReportInput& in) {
    json.Key("layers").BeginArray();
    for (const LayerSummary& layer : in.layers) {
        json.BeginObject().Key("index").Int(layer.nIndex).Key("line").Int(layer.nLine);
        json.Key("id");
        // Null sets a layer without an id apart from one whose id really is -1.
        if (layer.bHasId) {
            json.Int(layer.nId);
        } else {
            json.Null();
        }
        json.Key("name").String(layer.strName).Key("kind").String(layer.pKind);
        json.Key("dimension").String(layer.pDimension).Key("file").String(layer.strFile);
        json.Key("window").BeginArray(true).Number(layer.fStart).Number(layer.fEnd).EndArray();
        json.Key("size").BeginArray(true).Int(layer.nWidth).Int(layer.nHeight).EndArray();
        json.Key("blendingMode").Int(layer.nBlendingMode).Key("blend").String(layer.pBlend);
        json.Key("depth").Int(layer.nDepth);
        // Drawing places start at 1 and 0 means that nothing is drawn, so 0 is turned into -1 to
        // come out as null.
        IndexOrNull(json, "drawOrder", layer.nDrawOrder > 0 ? layer.nDrawOrder : -1);
        IndexOrNull(json, "documentParent", layer.nDocumentParent);
        IndexOrNull(json, "linkedParent", layer.nLinkedParent);
        json.Key("link").String(layer.strLink);
        // Looks the node up by nIndex and not by position in the list, because the summary skips
        // missing nodes. For the same reason the pointer is not null here.
        Tracks(json, *in.inspection.vecNodes[static_cast<size_t>(layer.nIndex)],
               in.inspection.scan.vecLayers[static_cast<size_t>(layer.nIndex)]);
        json.EndObject();
    }
    json.EndArray();
}

void Findings(JsonWriter& json, const ReportInput& in) {
    json.Key("findings").BeginArray();
    for (const Finding& f : in.inspection.vecFindings) {
        json.BeginObject().Key("file").String(f.strFile).Key("line").Int(f.nLine);
        json.Key("severity").String(SeverityName(f.severity)).Key("kind").String(f.strCode);
        IndexOrNull(json, "layer", f.nLayer);
        json.Key("reason").String(f.strReason).EndObject();
    }
    json.EndArray();
}

// Gives both the time asked for and the time used, which can differ. The layers are named by
// index, to be matched with the main layer list.
void At(JsonWriter& json, const AtReport& at) {
    json.Key("at").BeginObject().Key("asked").Number(at.fAsked).Key("time").Number(at.fTime);
    json.Key("layers").BeginArray();
    for (const LayerAt& layer : at.vecLayers) {
        json.BeginObject().Key("index").Int(layer.nIndex).Key("drawn").Bool(layer.bDrawn);
        // The same text explains either outcome, so the key says which one it is.
        json.Key(layer.bDrawn ? "how" : "whyNot").String(layer.strHow);
        Vector(json, "position", layer.vPosition);
        Vector(json, "rotation", layer.vRotation);
        Vector(json, "scale", layer.vScale);
        Vector(json, "anchorPoint", layer.vAnchorPoint);
        const Quaternion& q = layer.qOrientation;
        // The scalar part w comes last.
        json.Key("orientation").BeginArray(true).Number(q.x).Number(q.y).Number(q.z).Number(q.w).EndArray();
        json.Key("ownOpacity").Number(layer.fOwnOpacity).Key("opacity").Number(layer.fOpacity);
        json.Key("matDraw").BeginArray(true);
        // A flat array in the matrix's own storage order, without grouping into rows.
        for (float value : layer.matDraw.m) json.Number(value);
        json.EndArray().EndObject();
    }
    json.EndArray();
    // Type 0 means that there is no camera to describe, and the member is left out.
    if (at.camera.nCameraType != 0) {
        json.Key("camera").BeginObject();
        // Stored x, z, y; given here in composition x, y, z.
        const Vec3& e = at.camera.vCameraEye;
        const Vec3& g = at.camera.vCameraTarget;
        // A stored eye of (1, 2, 3) is written as [1, 3, 2].
        Vector(json, "eye", {e.x, e.z, e.y});
        Vector(json, "target", {g.x, g.z, g.y});
        json.Key("fieldOfView").Number(at.camera.fCameraFov).EndObject();
    }
    json.EndObject();
}

}  // namespace

// Writes members in a fixed order and leaves out those that do not apply. Without a root there is
// no composition, layer list or time section, but the findings and the summary are still written,
// so a failed load gives a complete document too.
std::string JsonReport(const ReportInput& in) {
    const Inspection& inspection = in.inspection;
    JsonWriter json;
    json.BeginObject().Key("document").String(inspection.options.strDocument);
    json.Key("loaded").Bool(inspection.bLoaded);
    if (const Node* root = inspection.session.pRoot) {
        json.Key("resourceFolder").String(NativePath(inspection.session.strResourceFolder));
        json.Key("composition")
            .BeginObject(true)
            .Key("width")
            .Int(root->nWidth)
            .Key("height")
            .Int(root->nHeight);
        json.Key("duration").Number(root->fTime[1]).EndObject();
        json.Key("resourcesReady").Bool(inspection.bResourcesReady);
    }
    // Appears only when a module was tried, so a missing member differs from "loaded": false.
    if (in.inspection.videoModule.bTried) {
        json.Key("videoModule").BeginObject(true).Key("name").String(in.inspection.videoModule.strName);
        json.Key("loaded").Bool(in.inspection.videoModule.bLoaded).EndObject();
    }
    if (inspection.session.pRoot) Layers(json, in);
    Findings(json, in);
    if (in.pAt && inspection.session.pRoot) At(json, *in.pAt);
    FindingCounts counts = CountFindings(inspection.vecFindings);
    // The composition does not count as a layer: four entries give 3. The test for an empty list
    // keeps the count from becoming -1.
    json.Key("summary").BeginObject(true).Key("layers").Int(
        in.layers.empty() ? 0 : static_cast<long long>(in.layers.size()) - 1);
    json.Key("errors").Int(counts.nError).Key("warnings").Int(counts.nWarning).Key("info").Int(counts.nInfo);
    // Closes the summary, then the report itself; with no level left open, Text adds the final
    // newline.
    json.EndObject().EndObject();
    return json.Text();
}

}  // namespace mova::inspect
