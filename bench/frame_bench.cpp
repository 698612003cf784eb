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

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench_host.h"
#include "generator.h"
#include "model/node.h"
#include "model/node_tracks.h"
#include "session/lifecycle.h"
#include "session/player.h"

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

void Frame(benchmark::State& state) {
    const int32_t layers = static_cast<int32_t>(state.range(0));
    const int64_t mode = state.range(1);
    bench::DocumentShape shape;
    shape.nLayers = layers;
    shape.bSideData = true;   // loads faster; the tree is the one the inline document gives
    shape.bAnimated = mode != kStatic;
    const bench::DocumentFiles& files = bench::WrittenDocument(shape, bench::BenchFolder());

    auto s = std::make_unique<Session>();
    s->host = bench::QuietHostApi();
    s->bBindingPending = false;
    uint32_t tick = 1000;
    bench::SetTick(tick);
    MovaPlayFile(*s, files.strXmlPath.c_str());
    if (!MovaMainLoop(*s)) {
        state.SkipWithError("the composition did not load");
        return;
    }
    MovaMainRender(*s);
    if (mode == kFullScan) WalkTree(s->pRoot, ForceFullScan, nullptr);

    const float duration = files.doc.fDuration;
    uint32_t seed = 12345;
    for (auto _ : state) {
        if (mode == kRandom) {
            seed = seed * 1664525u + 1013904223u;
            MovaSetPause(*s, true, static_cast<float>(seed >> 8) / 16777216.0f * duration);
        } else {
            tick += 16;
            bench::SetTick(tick);
            if (MovaIsPlayFinished(*s)) MovaRestart(*s);
        }
        MovaMainLoop(*s);
        MovaMainRender(*s);
    }
    state.counters["per_layer"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * layers,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(ModeName(mode));
    MovaUnLoad(*s);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t layers : {100, 1000, 10000}) {
        for (int64_t mode : {kSequential, kRandom, kFullScan, kStatic}) b->Args({layers, mode});
    }
}

BENCHMARK(Frame)->ArgNames({"layers", "mode"})->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
