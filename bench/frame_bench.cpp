// Whole frames through the player, as a host runs them: MovaMainLoop (resource
// pass, clock, update pass) and MovaMainRender (camera, collecting the draw
// records, ordering and issuing them) on a host whose calls do nothing.
//
// The compositions are made by the generator: image layers animated on all
// eight tracks with 300 samples each, half flat and half in 3D, linked into a
// 4-ary tree, and an animated camera. "per_layer" is one frame's time over
// the number of layers.
//
//   sequential  the clock advances one 60 Hz frame per iteration
//   random      every frame seeks to a random time (a pause at that time)
//   full_scan   sequential, with every track's samples searched by the
//               literal scan over all samples (the order flag cleared)
//   static      the same layers without any track: after the first frame
//               nothing is dirty
//
// Reference runs the plain reference loop (reference_loop.h) on the same
// layers, sequential and random. Frame2D and Reference2D are the flat
// workload other players are measured on: unlinked flat layers animated on
// position, scale, rotation and opacity, each track's keys spread over ten
// seconds, no camera.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "frame_player.h"
#include "generator.h"
#include "reference_loop.h"
#include "animation/frame_walk.h"
#include "model/node.h"
#include "model/node_tracks.h"
#include "session/lifecycle.h"
#include "session/session.h"

namespace {

using namespace mova;

enum Mode : int64_t { kSequential, kRandom, kFullScan, kStatic };

const char* ModeName(int64_t mode) {
    switch (mode) {
        case kSequential: return "sequential";
        case kRandom: return "random";
        case kFullScan: return "full_scan";
        default: return "static";
    }
}

void ForceFullScan(Node* node, void*) {
    for (const NodeTrack& t : kNodeTracks) (node->*(t.track)).bSamplesAscending = false;
}

void CountPerLayer(benchmark::State& state, int32_t layers) {
    state.counters["per_layer"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * layers,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Frames of the player on the document of `shape`, in `mode`.
void RunPlayer(benchmark::State& state, const bench::DocumentShape& shape, int64_t mode) {
    bench::FramePlayer player(shape);
    if (!player.Loaded()) {
        state.SkipWithError("the composition did not load");
        return;
    }
    if (mode == kFullScan) {
        // The frame's walk copies what it reads of the tracks at link time:
        // built again, it takes the changed flags, as a load of such
        // samples would have set them.
        Session& s = player.session();
        WalkTree(s.pRoot, ForceFullScan, nullptr);
        BuildFrameWalk(s.frameWalk, *s.pRoot);
    }
    uint32_t seed = 12345;
    for (auto _ : state) {
        if (mode == kRandom) {
            seed = seed * 1664525u + 1013904223u;
            player.SeekTo(static_cast<float>(seed >> 8) / 16777216.0f * player.Duration());
        } else {
            player.Step();
        }
    }
    CountPerLayer(state, shape.nLayers);
}

void Frame(benchmark::State& state) {
    const int64_t mode = state.range(1);
    bench::DocumentShape shape = bench::FrameWorkload(static_cast<int32_t>(state.range(0)));
    shape.bAnimated = mode != kStatic;
    RunPlayer(state, shape, mode);
    state.SetLabel(ModeName(mode));
}

// The reference loop over the same layers: 60 Hz steps through the play
// time, or a random time every frame.
void RunReference(benchmark::State& state, const bench::DocumentShape& shape, bool randomSeeks) {
    bench::ReferenceLoop loop(shape);
    const float duration = bench::DocumentDuration(shape);
    float t = 0;
    uint32_t seed = 12345;
    loop.Frame(t);
    for (auto _ : state) {
        if (randomSeeks) {
            seed = seed * 1664525u + 1013904223u;
            t = static_cast<float>(seed >> 8) / 16777216.0f * duration;
        } else {
            t += 0.016f;
            if (t > duration) t = 0;
        }
        loop.Frame(t);
        benchmark::DoNotOptimize(loop.Checksum());
    }
    CountPerLayer(state, shape.nLayers);
}

void Reference(benchmark::State& state) {
    const bool random = state.range(1) == kRandom;
    RunReference(state, bench::FrameWorkload(static_cast<int32_t>(state.range(0))), random);
    state.SetLabel(ModeName(state.range(1)));
}

void Frame2D(benchmark::State& state) {
    RunPlayer(state, bench::FlatWorkload(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))), kSequential);
}
void Reference2D(benchmark::State& state) {
    RunReference(state, bench::FlatWorkload(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))), false);
}

void FlatSizes(benchmark::internal::Benchmark* b) {
    for (int64_t layers : {1000, 10000}) {
        for (int64_t keys : {2, 30, 300}) b->Args({layers, keys});
    }
}

void ReferenceSizes(benchmark::internal::Benchmark* b) {
    for (int64_t layers : {100, 1000, 10000}) {
        for (int64_t mode : {kSequential, kRandom}) b->Args({layers, mode});
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t layers : {100, 1000, 10000}) {
        for (int64_t mode : {kSequential, kRandom, kFullScan, kStatic}) b->Args({layers, mode});
    }
}

BENCHMARK(Frame)->ArgNames({"layers", "mode"})->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Reference)->ArgNames({"layers", "mode"})->Apply(ReferenceSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame2D)->ArgNames({"layers", "keys"})->Apply(FlatSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Reference2D)->ArgNames({"layers", "keys"})->Apply(FlatSizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
