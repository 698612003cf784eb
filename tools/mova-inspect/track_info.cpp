/*
 * Turns a node's tracks into report rows with sample range, keyframe count and the expression in
 * words. The category table is built once from kNodeTracks and holds member pointers, which
 * TracksOf applies to the node it is given. DescribeExpression words the parsed expression state,
 * not the text. The rows point into the node and into the category table, so the node has to
 * outlive them.
 */
#include "track_info.h"

#include <cmath>
#include <cstdio>

#include "model/node_tracks.h"

namespace mova::inspect {
namespace {

// Indexed by the loop codes, kLoopIn and kLoopCycle first.
constexpr const char* kLoopFunctions[] = {"loopIn", "loopOut", "loopInDuration", "loopOutDuration"};
constexpr const char* kLoopTypes[] = {"cycle", "pingpong", "offset", "continue"};
constexpr const char* kComponents[] = {"x", "y", "z"};

std::string DescribeWiggles(const ExprState& state) {
    std::string text = "wiggle";
    const char* separator = " ";
    for (const WiggleTerm& term : state.vecWiggles) {
        // A component outside 0 to 2 prints as "?" instead of indexing past kComponents.
        const char* component =
            term.nComponent >= 0 && term.nComponent < 3 ? kComponents[term.nComponent] : "?";
        text += separator + std::string(component) + " (freq " + Number(term.fFrequency) + ", amp " +
                Number(term.fAmplitude) + ")";
        separator = ", ";
    }
    return text;
}

std::string DescribeLoop(const ExprState& state) {
    // The range tests keep unknown codes from indexing the tables; such codes read "loop" and "(no
    // type)". A negative key count prints as absent, while 0 is printed as a count.
    std::string text = state.nLoopFunc >= kLoopIn && state.nLoopFunc <= kLoopOutDuration ? kLoopFunctions[state.nLoopFunc] : "loop";
    text += " ";
    text += state.nLoopType >= kLoopCycle && state.nLoopType <= kLoopContinue ? kLoopTypes[state.nLoopType] : "(no type)";
    text += state.nNumKeys < 0 ? ", no numKeys" : ", numKeys " + std::to_string(state.nNumKeys);
    return text;
}

// The orientation is read as a rotation, every other track as the
// components its samples give.
int UsedComponents(const NodeTrack& t) {
    // Tested before the switch, which would give the orientation component bits. The default 7 is
    // 1 + 2 + 4, all three components.
    if (t.track == &Node::trackOrientation) return 0;
    switch (t.components) {
        case kComponentX: return 1;
        case kComponentY: return 2;
        case kComponentZ: return 4;
        default: return 7;
    }
}

}  // namespace

const std::vector<CategoryInfo>& Categories() {
    // Built on the first call and unchanged after it, so the category pointers that TracksOf
    // stores stay valid.
    static const std::vector<CategoryInfo> categories = [] {
        std::vector<CategoryInfo> all;
        for (const NodeTrack& t : kNodeTracks) {
            all.push_back({t.name, t.track, t.keyframes, UsedComponents(t)});
        }
        return all;
    }();
    return categories;
}

std::vector<TrackInfo> TracksOf(const Node& node) {
    std::vector<TrackInfo> tracks;
    for (const CategoryInfo& category : Categories()) {
        const Track& track = node.*(category.track);
        if (track.vecSamples.empty() && track.strExpression.empty()) continue;
        TrackInfo info;
        info.pCategory = &category;
        info.pTrack = &track;
        info.nSamples = track.vecSamples.size();
        info.nKeyframes = (node.*(category.keyframes)).size();
        info.bAnimated = IsAnimated(track);
        info.bInOrder = track.bSamplesAscending || track.vecSamples.empty();
        if (!track.vecSamples.empty()) {
            // The samples may be out of order, so all are compared: 2, 0.5, 1 gives 0.5 and 2.
            // fmin and fmax pass over a NaN when the other operand is a number.
            info.fFirstTime = info.fLastTime = track.vecSamples.front().fTime;
            for (const SerialSample& sample : track.vecSamples) {
                info.fFirstTime = std::fmin(info.fFirstTime, sample.fTime);
                info.fLastTime = std::fmax(info.fLastTime, sample.fTime);
            }
        }
        info.strExpression = track.strExpression;
        info.strRecognised = DescribeExpression(track);
        tracks.push_back(std::move(info));
    }
    return tracks;
}

std::string DescribeExpression(const Track& track) {
    if (track.strExpression.empty()) return "";
    const ExprState* state = track.pExprState.get();
    if (!state) return "not recognised: plays from its samples";
    if (state->nKind == kExprWiggles) return DescribeWiggles(*state);
    if (state->nKind == kExprTimeProduct) return "time x " + Number(state->fTimeFactor);
    return DescribeLoop(*state);
}

// Three decimals are printed, then trailing zeros and a bare point are cut: 3 becomes "3.000",
// "3." and "3". A small negative such as -0.0001 prints as "-0.000", is cut to "-0" and loses its
// sign.
std::string Number(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace mova::inspect
