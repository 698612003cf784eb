// Tracks that will not play as written: samples out of order, expressions
// the player does not recognise or that change nothing, loops that never
// loop, and keyframes with no samples behind them.
#include <cctype>
#include <cmath>
#include <string_view>

#include "animation/expression.h"
#include "animation/expression_text.h"

#include "animation/track_evaluation.h"
#include "content_checks.h"
#include "track_info.h"

namespace mova::inspect {
namespace {

// One category of one node, as the checks below pass it around. It holds references, so it must
// not outlive the inspection or a change to its node list. The index counts in vecNodes and in
// scan.vecLayers alike.
struct TrackAt {
    Inspection& inspection;
    int index;
    const Node& node;
    const CategoryInfo& category;
    const Track& track;
    const std::vector<Keyframe>& keys;
};

// Places the finding at the line noted for the category's element, from the keyframes map or the
// serial map as asked, and falls back to the layer's own line when the category has no entry
// there.
void Add(TrackAt& at, Severity severity, const char* code, const std::string& reason,
         bool keyframes = false) {
    const ScanLayer& scanned = at.inspection.scan.vecLayers[static_cast<size_t>(at.index)];
    const auto& lines = keyframes ? scanned.mapKeyframesLines : scanned.mapSerialLines;
    auto found = lines.find(at.category.name);
    AddFinding(at.inspection.vecFindings, severity, code, at.inspection.options.strDocument,
               found == lines.end() ? scanned.nLine : found->second, at.index,
               std::string(at.category.name) + ": " + reason);
}

void CheckOrder(TrackAt& at) {
    if (at.track.vecSamples.empty() || at.track.bSamplesAscending) return;
    const auto& samples = at.track.vecSamples;
    size_t i = 0;
    // Stops at the first sample that has no finite time or lies before its predecessor; equal
    // times pass. Times 0, 1, 0.5 stop at i = 2, told as sample 3. Reading samples[i] afterwards
    // relies on the flag being false only when there is such a sample.
    while (i < samples.size() && std::isfinite(samples[i].fTime) &&
           (i == 0 || samples[i].fTime >= samples[i - 1].fTime)) {
        ++i;
    }
    // The finite test comes first: at i = 0 the loop can stop for no other reason, so samples[i -
    // 1] is read only when it exists.
    std::string where = !std::isfinite(samples[i].fTime)
                            ? "sample " + std::to_string(i + 1) + " has no finite time"
                            : "sample " + std::to_string(i + 1) + " at " + Number(samples[i].fTime) +
                                  " s follows one at " + Number(samples[i - 1].fTime) + " s";
    Add(at, Severity::kWarning, "unsorted-samples",
        "samples are not in time order (" + where +
            "): the player blends the last sample not after the time with the first one after it, in "
            "document order");
}

// What the player's verdict on a loop means for the track.
std::string LoopText(LoopVerdict verdict, const ExprState& state, const Track& track,
                     const std::vector<Keyframe>& keys) {
    const size_t n = keys.size();
    switch (verdict) {
        case LoopVerdict::kNotLoopOut: return "is recognised but only loopOut changes playback";
        case LoopVerdict::kTypeDoesNotLoop: return "only the types cycle and pingpong loop, this plays unlooped";
        case LoopVerdict::kNoKeyframes: return "there are no keyframes of this category to loop over";
        case LoopVerdict::kNoNumKeys: return "without numKeys it never loops";
        case LoopVerdict::kTooManyKeys:
            return "numKeys=" + std::to_string(state.nNumKeys) + " with " + std::to_string(n) +
                   (n == 1 ? " key" : " keys") + " never loops (it must be less than the number of keys)";
        case LoopVerdict::kNoSpan: return "the looped keys span no time, so it never loops";
        case LoopVerdict::kLoops: break;
    }
    // Reached when the verdict is that the track loops. An empty text tells CheckLoop that there
    // is nothing to report.
    return track.vecSamples.empty() ? "there are no samples to loop" : "";
}

void CheckLoop(TrackAt& at, const ExprState& state) {
    const LoopVerdict verdict = JudgeLoop(state, at.keys);
    const std::string why = LoopText(verdict, state, at.track, at.keys);
    const std::string& text = at.track.strExpression.str();
    // This text carries on the sentence after the quoted expression, so it takes no colon; the
    // other texts stand as reasons of their own.
    if (verdict == LoopVerdict::kNotLoopOut) {
        Add(at, Severity::kWarning, "expression-no-effect", "\"" + text + "\" " + why);
    } else if (verdict == LoopVerdict::kTypeDoesNotLoop) {
        Add(at, Severity::kWarning, "expression-no-effect", "\"" + text + "\": " + why);
    } else if (!why.empty()) {
        Add(at, Severity::kWarning, "loop-never-loops", "\"" + text + "\": " + why);
    }
}

void CheckWiggle(TrackAt& at, const ExprState& state) {
    // Samples override the wiggle as a whole, so this one finding is enough and the components are
    // not looked at.
    if (!at.track.vecSamples.empty()) {
        Add(at, Severity::kWarning, "wiggle-with-samples",
            "the wiggle has no effect: the track's " + std::to_string(at.track.vecSamples.size()) +
                " samples replace the value it moves");
        return;
    }
    for (const WiggleTerm& term : state.vecWiggles) {
        // nUsed holds one bit per component, and a single wiggle on a used one is enough to have
        // an effect. With nUsed 1, a wiggle of component 1 tests 1 & 2, which is 0, and does not
        // count.
        if (at.category.nUsed & (1 << term.nComponent)) return;
    }
    Add(at, Severity::kWarning, "expression-no-effect",
        "the wiggle moves only components this property does not use");
}

// Whether the player takes `item` as the wiggle of component `place`: the
// item alone, at its place, through the player's own recognition.
bool WiggleTaken(const std::string& item, size_t place) {
    // Filler items put the item at its own index: "wiggle(3,10)[2]" at place 2 is tried as
    // "[x,x,wiggle(3,10)[2]]". The track is a local one, so parsing leaves the inspected track
    // alone.
    std::string probe = "[";
    for (size_t i = 0; i < place; ++i) probe += "x,";
    Track track;
    track.strExpression = probe + item + "]";
    ParseTrackExpression(track);
    if (!track.pExprState) return false;
    for (const WiggleTerm& term : track.pExprState->vecWiggles) {
        if (term.nComponent == static_cast<int32_t>(place)) return true;
    }
    return false;
}

// Letters or underscores followed directly by a parenthesis: "wigle(3,10)[0]" qualifies,
// "value[1]" does not, nor does "(1)", which has no name. The cast is needed because isalpha is
// undefined for negative char values.
bool LooksLikeCall(const std::string& item) {
    size_t i = 0;
    while (i < item.size() && (std::isalpha(static_cast<unsigned char>(item[i])) || item[i] == '_')) ++i;
    return i > 0 && i < item.size() && item[i] == '(';
}

// The items of a wiggle list the player skips without a word: a misspelled
// name ("wigle(3,10)[0]") or a wiggle it cannot read. Other items (a value
// reference such as "value[1]") leave their component to the samples, as
// meant.
void CheckWiggleItems(TrackAt& at) {
    const std::string text = at.track.strExpression.str();
    const int32_t last = SkipBlanksBackward(text, static_cast<int32_t>(text.size()) - 1);
    // Goes on only for a bracketed list with something inside. Blanks after the closing bracket
    // are allowed, but the opening one must be the first character.
    if (text.empty() || text[0] != '[' || last < 2 || text[static_cast<size_t>(last)] != ']') return;
    // Takes what is between the brackets: for "[a,b]" last is 4, which leaves the three characters
    // "a,b". Commas inside parentheses do not split, so "wiggle(3,10)[0]" stays one item.
    const std::vector<std::string> items =
        SplitOutsideParens(std::string_view(text).substr(1, static_cast<size_t>(last) - 1), ',');
    if (items.size() > 3) return;  // the whole list is dropped, which the expression check says
    for (size_t i = 0; i < items.size(); ++i) {
        // Leading blanks go for the message and the name tests below, while WiggleTaken gets the
        // item as written.
        const std::string item = items[i].substr(static_cast<size_t>(SkipBlanksForward(items[i])));
        if (WiggleTaken(items[i], i)) continue;
        const std::string label = "wiggle list item " + std::to_string(i + 1) + " \"" + item + "\"";
        // Tested before LooksLikeCall, which a rightly spelled wiggle would satisfy too. An item
        // at place 0 that wiggles component 1 ends up here, and the message asks for index 0.
        if (StartsWithNoCase(item, "wiggle")) {
            Add(at, Severity::kWarning, "wiggle-item-skipped",
                label + " is skipped: it must read wiggle(FREQUENCY,AMPLITUDE)[" + std::to_string(i) +
                    "], the index its place in the list");
        } else if (LooksLikeCall(item)) {
            Add(at, Severity::kWarning, "wiggle-item-skipped",
                label + " is no wiggle (misspelled?): skipped, so " + std::string(1, "xyz"[i]) +
                    " does not wiggle");
        }
    }
}

void CheckTimeProduct(TrackAt& at) {
    // Comes first because a product that writes nothing makes the question of unused samples
    // pointless.
    if (at.category.nUsed == 0) {
        Add(at, Severity::kWarning, "expression-no-effect",
            "a time product on the orientation writes nothing");
    } else if (!at.track.vecSamples.empty()) {
        Add(at, Severity::kInfo, "samples-unused",
            "the time product replaces the track: its " + std::to_string(at.track.vecSamples.size()) +
                " samples are not used");
    }
}

void CheckExpression(TrackAt& at) {
    if (at.track.strExpression.empty()) return;
    // Runs before the parsed state is looked at: a list can be recognised through one item while
    // another is skipped, and that one needs its own finding.
    CheckWiggleItems(at);
    const ExprState* state = at.track.pExprState.get();
    if (!state) {
        Add(at, Severity::kWarning, "expression-unrecognised",
            "expression \"" + at.track.strExpression.str() + "\" is not recognised: " +
                (at.track.vecSamples.empty() ? "the track has no samples either, so it stays static"
                                             : "it plays from its samples"));
    } else if (state->nKind == kExprWiggles) {
        CheckWiggle(at, *state);
    } else if (state->nKind == kExprTimeProduct) {
        CheckTimeProduct(at);
    } else {
        CheckLoop(at, *state);
    }
}

void CheckKeyframesOnly(TrackAt& at) {
    // One keyframe has nothing to differ from, and an animated track does not depend on its
    // keyframes for motion.
    if (IsAnimated(at.track) || at.keys.size() < 2) return;
    for (const Keyframe& key : at.keys) {
        const Vec3& first = at.keys.front().vData;
        // Comparing with the first key is enough: if all equal it, they equal one another. The
        // comparison is exact, and the first difference ends the check with one finding, placed at
        // the keyframes element.
        if (key.vData.x != first.x || key.vData.y != first.y || key.vData.z != first.z) {
            Add(at, Severity::kWarning, "keyframes-only",
                std::to_string(at.keys.size()) +
                    " keyframes with different values but no samples: only keyframes_serial samples animate, "
                    "so it stays at its static value",
                true);
            return;
        }
    }
}

}  // namespace

// Runs the track checks for each category of each node. Null nodes are passed over without closing
// the gap, so i stays the layer's index in the findings. The category's member pointers pick the
// track and keyframe list out of the node.
void CheckTracks(Inspection& inspection) {
    for (size_t i = 0; i < inspection.vecNodes.size(); ++i) {
        const Node* node = inspection.vecNodes[i];
        if (!node) continue;
        for (const CategoryInfo& category : Categories()) {
            TrackAt at{inspection, static_cast<int>(i),     *node,
                       category,   node->*(category.track), node->*(category.keyframes)};
            CheckOrder(at);
            CheckExpression(at);
            CheckKeyframesOnly(at);
        }
    }
}

}  // namespace mova::inspect
