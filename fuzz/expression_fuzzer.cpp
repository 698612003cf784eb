// The expression parser on any text, and the parsed expression evaluated as
// playback would: on a track with samples and loop keys, at times before,
// inside and long after them, and at times that are not numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "animation/expression.h"
#include "animation/track_evaluation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mova;
    static NoiseTable* noise = BuildNoiseTable();

    Node node;
    for (float keyTime : {0.0f, 1.0f, 2.5f}) {
        node.vecKeyPos.emplace_back();
        node.vecKeyPos.back().fTime = keyTime;
    }
    Track& track = node.trackPos;
    track.vecSamples = {{0.0f, {0, 0, 0}}, {1.0f, {10, 20, 30}}, {2.5f, {-5, 0, 5}}};
    track.bSamplesAscending = true;
    track.strExpression.assign(reinterpret_cast<const char*>(data), size);
    ParseTrackExpression(track);

    constexpr float kTimes[] = {-1.0f, 0.0f, 0.5f, 2.5f, 3.75f, 1e6f, 3e38f,
                                std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()};
    for (float t : kTimes) {
        Vec3 value{1, 2, 3};
        Quaternion orientation;
        EvaluateTrack(node, track, node.vecKeyPos, t, &value, nullptr, noise);
        EvaluateTrack(node, track, node.vecKeyPos, t, nullptr, &orientation, noise);
    }
    // A reparse of the same text gives the same state; an empty text none.
    std::unique_ptr<ExprState> first = std::move(track.pExprState);
    ParseTrackExpression(track);
    if ((first == nullptr) != (track.pExprState == nullptr)) __builtin_trap();
    track.strExpression.clear();
    ParseTrackExpression(track);
    if (track.pExprState) __builtin_trap();
    return 0;
}
