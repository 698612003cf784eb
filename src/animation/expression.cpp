#include "animation/expression.h"

#include <memory>
#include <string>
#include <string_view>

#include "animation/expression_text.h"

namespace mova {
namespace {

using State = std::unique_ptr<ExprState>;

State Make(const ExprState& x) { return std::make_unique<ExprState>(x); }

// One item of a wiggle array, "wiggle(f,a)[i]" with i its place in the array.
void ParseWiggleItem(std::string_view item, int32_t place, ExprState& x) {
    int32_t b = SkipBlanksForward(item);
    if (b == static_cast<int32_t>(item.size())) return;
    std::string_view s = item.substr(b);
    if (!StartsWithNoCase(s, "wiggle")) return;
    x.nKind = kExprWiggles;
    int32_t w = SkipBlanksBackward(s, static_cast<int32_t>(s.size()) - 1);
    if (w < 1 || s[w] != ']') return;
    // The index is the last non-blank character before the closing bracket.
    int32_t d = SkipBlanksBackward(s, w - 1);
    if (d < 0) return;
    int32_t n = IntegerValue(s.substr(d, w - d));
    if (n < 0 || n > 2 || n != place) return;
    // Between "wiggle" and the bracket before the index.
    std::string args = d - 2 >= 6 ? std::string(s.substr(6, d - 2 - 6 + 1)) : std::string();
    args = RemoveAll(RemoveAll(args, "("), ")");
    std::vector<std::string> parts = SplitText(args, ',');
    if (parts.size() != 2) return;
    x.vecWiggles.push_back({n, RealValue(parts[0]), RealValue(parts[1])});
}

State ParseWiggleArray(std::string_view e, ExprState x) {
    int32_t last = SkipBlanksBackward(e, static_cast<int32_t>(e.size()) - 1);
    if (last < 2 || e[last] != ']') return nullptr;
    std::vector<std::string> items = SplitOutsideParens(e.substr(1, last - 1), ',');
    if (items.size() > 3) return nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        ParseWiggleItem(items[i], static_cast<int32_t>(i), x);
    }
    if (x.nKind != kExprWiggles || x.vecWiggles.empty()) return nullptr;
    return Make(x);
}

// Returns false when the text does not start with a loop name, so that the
// caller tries the next form; otherwise the name decides, whatever follows.
bool ParseLoopCall(std::string_view e, ExprState x, State& out) {
    // Longer names before their prefixes.
    static constexpr struct {
        std::string_view name;
        int32_t index;
    } kNames[] = {{"loopOutDuration", kLoopOutDuration},
                   {"loopInDuration", kLoopInDuration},
                   {"loopOut", kLoopOut},
                   {"loopIn", kLoopIn}};
    // In the order of the type codes, kLoopCycle first.
    static constexpr std::string_view kTypes[] = {"\"cycle\"", "\"pingpong\"", "\"offset\"",
                                                  "\"continue\""};
    for (const auto& entry : kNames) {
        if (!StartsWithNoCase(e, entry.name)) continue;
        out = nullptr;
        x.nLoopFunc = entry.index;
        std::string_view a = e.substr(entry.name.size());
        if (a.size() <= 2) return true;
        if (a.front() != '(' && a.back() != ')') return true;
        std::vector<std::string> parts = SplitText(a.substr(1, a.size() - 2), ',');
        if (parts.empty()) return true;
        for (const std::string& part : parts) {
            std::vector<std::string> kv = SplitText(part, '=');
            if (kv.size() != 2) return true;
            if (kv[0] == "type") {
                for (int32_t t = kLoopCycle; t <= kLoopContinue; ++t) {
                    if (kv[1] == kTypes[t]) x.nLoopType = t;
                }
                if (x.nLoopType == kNoLoopType) return true;
            } else if (kv[0] == "numKeys") {
                x.nNumKeys = IntegerValue(kv[1]);
            } else {
                return true;
            }
        }
        out = Make(x);
        return true;
    }
    return false;
}

State ParseTimeProduct(std::string_view e, ExprState x) {
    if (e.size() <= 4 || !StartsWithNoCase(e, "time")) return nullptr;
    bool star = false;
    size_t q = std::string_view::npos;
    for (size_t p = 4; p < e.size(); ++p) {
        char c = e[p];
        if (!star) {
            star = c == '*';
            continue;
        }
        if (((c >= '0' && c <= '9') || c == '.') && q == std::string_view::npos) q = p;
        // A minus sign never starts the number: the factor keeps its magnitude only.
        if (q != std::string_view::npos && (IsBlank(c) || !IsPrintable(c) || p + 1 == e.size())) {
            x.fTimeFactor = RealValue(e.substr(q, p - q + 1));
            x.nKind = kExprTimeProduct;
            return Make(x);
        }
    }
    return nullptr;
}

}  // namespace

void ParseTrackExpression(Track& track) {
    // The state always reflects the current text: a reparse replaces it.
    track.pExprState = nullptr;
    std::string_view e = track.strExpression.str();
    if (e.empty()) return;
    const ExprState initial;
    if (e.front() == '[') {
        // No other form can begin with a bracket.
        track.pExprState = ParseWiggleArray(e, initial);
        return;
    }
    State loop;
    if (ParseLoopCall(e, initial, loop)) {
        track.pExprState = std::move(loop);
        return;
    }
    track.pExprState = ParseTimeProduct(e, initial);
}

}  // namespace mova
