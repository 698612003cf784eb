// Keyframes, samples and tracks: the animated properties of a layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/track_samples.h"
#include "model/types.h"

namespace mova {

// One key of a "keyframes" element. Playback reads only the count and the
// times (for loop expressions); the rest is kept as the document gives it.
struct Keyframe {
    float fTime = 0.0f;
    Vec3 vData;
    int32_t nFlags = 0;
    int32_t nInterpolationIn = 0;
    int32_t nInterpolationOut = 0;
    Vec3 vTanIn;
    Vec3 vTanOut;
};

struct WiggleTerm {
    int32_t nComponent = 0;   // 0 x, 1 y, 2 z
    float fFrequency = 0.0f;
    float fAmplitude = 0.0f;
};

// The codes of a recognised expression. Kept as plain integers in the state
// (the tools report them as numbers); these are their names.
// ExprState::nLoopFunc: which loop call, in the order of the names' indices.
inline constexpr int32_t kLoopIn = 0;
inline constexpr int32_t kLoopOut = 1;
inline constexpr int32_t kLoopInDuration = 2;
inline constexpr int32_t kLoopOutDuration = 3;
inline constexpr int32_t kNoLoopFunc = 4;
// ExprState::nLoopType: the "type" argument of a loop call.
inline constexpr int32_t kLoopCycle = 0;
inline constexpr int32_t kLoopPingpong = 1;
inline constexpr int32_t kLoopOffset = 2;
inline constexpr int32_t kLoopContinue = 3;
inline constexpr int32_t kNoLoopType = 4;
// ExprState::nKind: what the expression does to the track's value.
inline constexpr int32_t kExprNoValueEffect = 0;
inline constexpr int32_t kExprTimeProduct = 1;
inline constexpr int32_t kExprWiggles = 2;

// A track's expression as recognised at load.
struct ExprState {
    int32_t nLoopFunc = kNoLoopFunc;
    int32_t nLoopType = kNoLoopType;
    int32_t nNumKeys = -1;
    int32_t nKind = kExprNoValueEffect;
    float fTimeFactor = 0.0f;
    std::vector<WiggleTerm> vecWiggles;
};

// The last pair of samples an orientation track was read between, turned
// into rotations, with the arc that joins them: playback reads one pair for
// several frames. A pair is recognised by the samples' values, never by
// their place, so what is kept can never be out of date.
struct OrientationPair {
    bool bValid = false;
    Vec3 vLower;   // the two samples' angles, as stored
    Vec3 vUpper;
    Quaternion qLower;
    Quaternion qUpper;
    float fArcSign = 1.0f;
    bool bArcShort = true;
    float fArcSine = 0.0f;
    float fArcAngle = 0.0f;
};

// A track's expression text, as the document holds it (UTF-8). One pointer
// wide: most tracks have none, and playback reads the text only through the
// state parsed from it, so the frame's walk does not carry it in the cache.
class ExpressionText {
public:
    ExpressionText() = default;
    ExpressionText(const ExpressionText& other) { *this = other; }
    ExpressionText(ExpressionText&&) noexcept = default;
    ExpressionText& operator=(const ExpressionText& other) {
        if (this != &other) *this = other.str();
        return *this;
    }
    ExpressionText& operator=(ExpressionText&&) noexcept = default;
    ExpressionText& operator=(std::string_view text) {
        if (text.empty()) {
            pText.reset();
        } else if (pText) {
            pText->assign(text);
        } else {
            pText = std::make_unique<std::string>(text);
        }
        return *this;
    }
    ExpressionText& operator=(const char* text) { return *this = std::string_view(text ? text : ""); }
    ExpressionText& operator=(const std::string& text) { return *this = std::string_view(text); }
    void assign(const char* text, size_t length) { *this = std::string_view(text, length); }
    void clear() { pText.reset(); }

    bool empty() const { return !pText; }
    const std::string& str() const { return pText ? *pText : Empty(); }
    operator const std::string&() const { return str(); }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    std::unique_ptr<std::string> pText;   // null for an empty text
};

// One animated property channel. The members a frame reads come first.
struct Track {
    TrackSamples vecSamples;   // in the order read; not sorted
    std::unique_ptr<ExprState> pExprState;
    // Decided once at load: the samples' times never decrease, so the sample
    // search may bisect instead of scanning.
    bool bSamplesAscending = false;
    // Hints for that search, each checked against the samples before it is
    // trusted, so that no result depends on them: where the last search
    // ended (the first sample later than the time looked up), and, set at
    // load, the first sample's time and the samples per second, from which
    // the segment of any time is predicted when the samples are evenly spaced.
    mutable uint32_t nSearchCursor = 0;
    float fFirstSampleTime = 0.0f;
    float fSamplesPerSecond = 0.0f;   // 0: nothing to predict from
    // Set by the reader where it copied the samples: the first this many are
    // known to have finite times that never decrease, so preparing the search
    // checks only the rest (and clears it).
    uint32_t nAscendingPrefix = 0;
    // Set at load for a track read as an orientation.
    std::unique_ptr<OrientationPair> pOrientationPair;
    ExpressionText strExpression;
};

// A track is animated when it has a sample or a recognised expression.
// Inline: asked up to sixteen times per node and frame.
inline bool IsAnimated(const Track& track) {
    return !track.vecSamples.empty() || track.pExprState != nullptr;
}

}  // namespace mova
