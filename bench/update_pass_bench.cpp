// The per-frame update pass over many animated layers, with the samples found
// by the full scan and by the ordered search side by side (the remembered
// segment, the next one, the one the spacing predicts, then bisection).
//
// Each layer sits under a static root and animates its position, rotation and
// opacity with 300 samples per track (ten seconds at 30 frames per second);
// the clock advances by one 60 Hz frame per iteration and wraps at the end.
// "per_layer" is the time of one pass divided by the number of layers.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "animation/animation_context.h"
#include "animation/frame_walk.h"
#include "animation/node_animation.h"
#include "animation/update_pass.h"
#include "model/node.h"

namespace {

using namespace mova;

constexpr int kSamplesPerTrack = 300;
constexpr float kFrameRate = 30.0f;

void FillTrack(Track& track, int layer, int component) {
    track.vecSamples.resize(kSamplesPerTrack);
    for (int i = 0; i < kSamplesPerTrack; ++i) {
        SerialSample& s = track.vecSamples[i];
        s.fTime = static_cast<float>(i) / kFrameRate;
        float value = static_cast<float>((i * 7 + layer * 13) % 100);
        if (component == 0) s.vData = {value, value * 2, 0};
        if (component == 1) s.vData = {value, 0, 0};
        if (component == 3) s.vData = {0, 0, value * 3.6f};
    }
}

struct Composition {
    explicit Composition(int layers, bool bisect) {
        root.nHeight = 720;
        root.fTime[1] = kSamplesPerTrack / kFrameRate;
        nodes.reserve(layers);
        for (int i = 0; i < layers; ++i) {
            nodes.push_back(std::make_unique<Node>());
            Node& node = *nodes.back();
            node.pParent = &root;
            node.vAnchorPoint = {50, 50, 0};
            FillTrack(node.trackPos, i, 0);
            FillTrack(node.trackRotate, i, 3);
            FillTrack(node.trackAlpha, i, 1);
            root.vecChildren.push_back(&node);
        }
        InitNodeAnimation(root);
        for (auto& node : nodes) {
            InitNodeAnimation(*node);
            // The load decides the order; the scan runs are told it is unknown.
            if (!bisect) {
                node->trackPos.bSamplesAscending = false;
                node->trackRotate.bSamplesAscending = false;
                node->trackAlpha.bSamplesAscending = false;
            }
        }
    }

    Node root;
    std::vector<std::unique_ptr<Node>> nodes;
};

void UpdatePass(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));
    const bool bisect = state.range(1) != 0;
    Composition composition(layers, bisect);
    CameraState camera;
    NoiseTable* noise = nullptr;
    AnimationContext context{camera, composition.root.nHeight, noise};
    const float duration = composition.root.fTime[1];
    // Built once, as linking builds it for a loaded composition.
    FrameWalk walk;
    BuildFrameWalk(walk, composition.root);

    float t = 0;
    for (auto _ : state) {
        UpdateFrameWalk(walk, t, context);
        benchmark::DoNotOptimize(FrameOf(*composition.nodes.back()).matDraw);
        t += 1.0f / 60.0f;
        if (t > duration) t = 0;
    }
    state.counters["per_layer"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * layers,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(bisect ? "ordered search" : "full scan");
    delete noise;
}

// Each size with both searches, one after the other.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t layers : {100, 1000, 10000}) {
        for (int64_t bisect : {0, 1}) b->Args({layers, bisect});
    }
}

BENCHMARK(UpdatePass)->ArgNames({"layers", "bisect"})->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
