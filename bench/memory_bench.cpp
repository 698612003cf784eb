// What a loaded composition holds, what a load needs at its peak, and what a
// steady frame allocates, counted over every allocation of the process.
//
//   NodeBytes      heap held by a loaded composition of static layers (no
//                  track at all), per node
//   SampleBytes    heap held by layers animated on all eight tracks with 300
//                  samples each, beyond the static layers, per sample
//   LoadPeak       the most the heap held during the load (document buffer,
//                  libxml2's tree and the composition), over the document size
//   KeptBlocks     what an unload keeps of the samples' blocks for the next
//                  load, after the side data composition's load
//   FrameAllocs    allocations per frame in steady playback (MovaMainLoop and
//                  MovaMainRender), over 600 frames
//
// The counts do not depend on time; each benchmark measures once. Every
// measured load starts without sample blocks kept from an earlier one, so
// that it counts all that it needs itself.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench_host.h"
#include "counting_malloc.h"
#include "generator.h"
#include "model/arena_blocks.h"
#include "model/reader.h"
#include "session/lifecycle.h"
#include "session/player.h"

namespace {

using namespace mova;

struct LoadFigures {
    int64_t nHeld = 0;   // by the loaded, linked composition
    int64_t nPeak = 0;   // during the load, beyond what was held before it
    int64_t nKept = 0;   // of the samples' blocks, after the unload
};

LoadFigures Measure(const bench::DocumentFiles& files) {
    Session s;
    s.host = bench::QuietHostApi();
    ReleaseSpareArenaBlocks();
    const int64_t before = bench::Heap().nBytes;
    bench::ResetPeak();
    bool hasVideo = false;
    s.pRoot = LoadComposition(s.host, files.strXmlPath, hasVideo);
    if (s.pRoot) LinkComposition(s, hasVideo);
    LoadFigures figures{bench::Heap().nBytes - before, bench::Heap().nPeakBytes - before};
    UnloadComposition(s);
    figures.nKept = static_cast<int64_t>(SpareArenaBytes());
    return figures;
}

bench::DocumentShape Shape(int64_t layers, bool animated, bool sideData) {
    bench::DocumentShape shape;
    shape.nLayers = static_cast<int32_t>(layers);
    shape.bAnimated = animated;
    shape.bSideData = sideData;
    return shape;
}

void NodeBytes(benchmark::State& state) {
    const auto& files = bench::WrittenDocument(Shape(state.range(0), false, false), bench::BenchFolder());
    LoadFigures figures;
    for (auto _ : state) figures = Measure(files);
    state.counters["bytes_per_node"] = static_cast<double>(figures.nHeld) / files.doc.nNodes;
}

void SampleBytes(benchmark::State& state) {
    const int64_t layers = state.range(0);
    const auto& still = bench::WrittenDocument(Shape(layers, false, true), bench::BenchFolder());
    const int64_t stillHeld = Measure(still).nHeld;
    const auto& files = bench::WrittenDocument(Shape(layers, true, true), bench::BenchFolder());
    LoadFigures figures;
    for (auto _ : state) figures = Measure(files);
    state.counters["bytes_per_sample"] =
        static_cast<double>(figures.nHeld - stillHeld) / static_cast<double>(files.doc.nSamples);
}

void LoadPeak(benchmark::State& state) {
    const auto& files =
        bench::WrittenDocument(Shape(state.range(0), true, state.range(1) != 0), bench::BenchFolder());
    LoadFigures figures;
    for (auto _ : state) figures = Measure(files);
    const double documentBytes = static_cast<double>(files.doc.strXml.size() + files.doc.strData.size());
    state.counters["peak_MB"] = static_cast<double>(figures.nPeak) / 1e6;
    state.counters["held_MB"] = static_cast<double>(figures.nHeld) / 1e6;
    state.counters["peak_per_file_byte"] = static_cast<double>(figures.nPeak) / documentBytes;
}

void KeptBlocks(benchmark::State& state) {
    const auto& files = bench::WrittenDocument(Shape(state.range(0), true, true), bench::BenchFolder());
    LoadFigures figures;
    for (auto _ : state) figures = Measure(files);
    state.counters["kept_MB"] = static_cast<double>(figures.nKept) / 1e6;
}

void FrameAllocs(benchmark::State& state) {
    const auto& files = bench::WrittenDocument(Shape(state.range(0), true, true), bench::BenchFolder());
    auto s = std::make_unique<Session>();
    BindSessionToHost(*s, bench::QuietHostApi());
    uint32_t tick = 1000;
    bench::SetTick(tick);
    MovaPlayFile(*s, files.strXmlPath.c_str());
    // Warm-up: the load, the host objects, the draw records and their pool.
    for (int i = 0; i < 3; ++i) {
        MovaMainLoop(*s);
        MovaMainRender(*s);
    }
    constexpr int kFrames = 600;   // ten seconds at 60 Hz: one whole playback and a restart
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = bench::Heap().nAllocations;
        for (int i = 0; i < kFrames; ++i) {
            tick += 16;
            bench::SetTick(tick);
            if (MovaIsPlayFinished(*s)) MovaRestart(*s);
            MovaMainLoop(*s);
            MovaMainRender(*s);
        }
        allocations = bench::Heap().nAllocations - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kFrames;
    MovaUnLoad(*s);
}

BENCHMARK(NodeBytes)->ArgName("layers")->Arg(1000)->Iterations(1);
BENCHMARK(SampleBytes)->ArgName("layers")->Arg(1000)->Iterations(1);
BENCHMARK(LoadPeak)->ArgNames({"layers", "side"})->Args({1000, 0})->Args({1000, 1})->Iterations(1);
BENCHMARK(KeptBlocks)->ArgName("layers")->Arg(1000)->Iterations(1);
BENCHMARK(FrameAllocs)->ArgName("layers")->Arg(1000)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
