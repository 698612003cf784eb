// Loading a composition (reading the document and its side data file, then
// linking), beside what the same bytes cost without the player: libxml2
// alone parsing them into a document and freeing it, and a plain read of the
// file. Rates are bytes of the document and side data file per second.
//
//   Load          LoadComposition and LinkComposition, as a load by the loop
//   LoadWithoutData  the side data document with its side data file gone:
//                 Load minus this is the cost of the side data
//   Libxml2       xmlReadMemory (XML_PARSE_RECOVER, as a plain caller would
//                 ask) and xmlFreeDoc of the document's bytes
//   Libxml2Reader the same with the options the reader passes
//   PlainRead     the side data file (or, without one, the document) read
//                 whole through the host's file functions
//   PlainReadInMemoryFresh  the same plain read into memory newly mapped
//                 for each read (large: aligned and advised for large pages,
//                 as the sample arena's large blocks are). PlainRead's buffer
//                 is the one the previous read freed, in the cache up to a
//                 few MB and never faulted in again; a load writes its
//                 samples into memory the previous unload gave back
//   ...InMemory   Load, LoadWithoutData and PlainRead of the side data
//                 documents on a host that holds its packed files in memory,
//                 as a game keeps its archives: what the side data costs the
//                 library itself, without the system calls of stdio seeks
//   Scaling       one position sample per layer, 4-ary links: 100,000 and
//                 1,000,000 layers, a cold and a warm load of each
//
// Documents of 10,000 layers keep their samples in the side data file only:
// in the document they would be 1.3 GB of text and about 17 GB of parsed tree.

#include <benchmark/benchmark.h>

#include <libxml/parser.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include <sys/mman.h>

#include "bench_host.h"
#include "generator.h"
#include "model/reader.h"
#include "platform/platform.h"
#include "session/lifecycle.h"
#include "session/session.h"

namespace {

using namespace mova;

// The scaling documents: one position sample per layer.
bench::DocumentShape ScalingShape(int64_t layers) {
    bench::DocumentShape shape;
    shape.nLayers = static_cast<int32_t>(layers);
    shape.nSamplesPerTrack = 1;
    shape.nTracks = 1;
    shape.bCamera = false;
    return shape;
}

// Arguments: layers, samples in the side data file, and 2 in place of the
// latter for a scaling document.
const bench::DocumentFiles& Document(benchmark::State& state) {
    bench::DocumentShape shape;
    shape.nLayers = static_cast<int32_t>(state.range(0));
    shape.bSideData = state.range(1) == 1;
    if (state.range(1) == 2) shape = ScalingShape(state.range(0));
    return bench::WrittenDocument(shape, bench::BenchFolder());
}

int64_t Bytes(const bench::DocumentFiles& files) {
    return static_cast<int64_t>(files.doc.strXml.size() + files.doc.strData.size());
}

// One load and link, freed again.
bool LoadOnce(Session& s, const bench::DocumentFiles& files, benchmark::State& state) {
    bool hasVideo = false;
    s.pRoot = LoadComposition(s.host, files.strXmlPath, hasVideo);
    if (!s.pRoot) {
        state.SkipWithError("the composition did not load");
        return false;
    }
    LinkComposition(s, hasVideo);
    return true;
}

// `warm`: one load before the timed ones, so that they find the memory the
// process already has instead of asking the system for it page by page.
void Loaded(benchmark::State& state, const bench::DocumentFiles& files, bool warm = true,
            const HostApi& host = bench::QuietHostApi()) {
    Session s;
    s.host = host;
    if (warm) {
        if (!LoadOnce(s, files, state)) return;
        UnloadComposition(s);
    }
    for (auto _ : state) {
        if (!LoadOnce(s, files, state)) return;
        state.PauseTiming();
        UnloadComposition(s);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Bytes(files));
}

void Load(benchmark::State& state) { Loaded(state, Document(state)); }

// The side data document without its side data file: every block reads
// nothing. Load minus this is what the side data costs.
void LoadWithoutDataOn(benchmark::State& state, const HostApi& host) {
    const bench::DocumentFiles& files = Document(state);
    bench::DocumentFiles alone;
    alone.strXmlPath = bench::BenchFolder() + "alone.xml";
    std::rename(files.strXmlPath.c_str(), alone.strXmlPath.c_str());
    alone.doc.strXml = files.doc.strXml;
    Loaded(state, alone, true, host);
    std::rename(alone.strXmlPath.c_str(), files.strXmlPath.c_str());
}

void LoadWithoutData(benchmark::State& state) { LoadWithoutDataOn(state, bench::QuietHostApi()); }

void LoadInMemory(benchmark::State& state) {
    bench::ForgetInMemoryFiles();
    Loaded(state, Document(state), true, bench::InMemoryFilesHostApi());
}
void LoadWithoutDataInMemory(benchmark::State& state) {
    bench::ForgetInMemoryFiles();
    LoadWithoutDataOn(state, bench::InMemoryFilesHostApi());
}

void Parse(benchmark::State& state, int options) {
    const bench::DocumentFiles& files = Document(state);
    const std::string& xml = files.doc.strXml;
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), files.strXmlPath.c_str(),
                                      "UTF-8", options);
        if (!doc) {
            state.SkipWithError("libxml2 did not parse the document");
            return;
        }
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(xml.size()));
}

void Libxml2(benchmark::State& state) { Parse(state, XML_PARSE_RECOVER); }

// The options of model/reader.cpp.
void Libxml2Reader(benchmark::State& state) {
    Parse(state, XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                     XML_PARSE_NOWARNING | XML_PARSE_COMPACT);
}

void PlainReadOn(benchmark::State& state, const HostApi& host) {
    const bench::DocumentFiles& files = Document(state);
    const std::string& path = files.strDataPath.empty() ? files.strXmlPath : files.strDataPath;
    // One read before the timed ones, as the loads have: the in-memory host
    // reads a file from disk at its first open, which is no part of a read.
    size_t bytes = bench::PlainRead(host, path);
    for (auto _ : state) bytes = bench::PlainRead(host, path);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void PlainRead(benchmark::State& state) { PlainReadOn(state, bench::QuietHostApi()); }
void PlainReadInMemory(benchmark::State& state) {
    bench::ForgetInMemoryFiles();
    PlainReadOn(state, bench::InMemoryFilesHostApi());
}

// A plain read through the host's file functions into memory mapped for it
// alone and given back after it.
size_t FreshPlainRead(const HostApi& host, const std::string& path, bool large) {
    VyrPakHandle handle = nullptr;
    if (host.PakFOpen(path.c_str(), &handle) != 0) return 0;
    host.PakFSeek(handle, 0, 2);
    const long size = host.PakFTell(handle);
    host.PakFSeek(handle, 0, 0);
    size_t read = 0;
    if (size > 0) {
        const size_t pageBytes = platform::kLargePageBytes;
        const size_t bytes = static_cast<size_t>(size);
        const size_t mapped = large ? (bytes + 2 * pageBytes - 1) / pageBytes * pageBytes : bytes;
        void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map != MAP_FAILED) {
            auto* start = static_cast<unsigned char*>(map);
            if (large) {
                const uintptr_t offset = reinterpret_cast<uintptr_t>(start) % pageBytes;
                start += offset == 0 ? 0 : pageBytes - offset;
                platform::AdviseLargePages(start, (bytes + pageBytes - 1) / pageBytes * pageBytes);
            }
            host.PAKFRead(start, 1, bytes, handle);
            benchmark::DoNotOptimize(start[bytes - 1]);
            munmap(map, mapped);
            read = bytes;
        }
    }
    host.PakFClose(handle);
    return read;
}

void PlainReadInMemoryFresh(benchmark::State& state) {
    bench::ForgetInMemoryFiles();
    const HostApi host = bench::InMemoryFilesHostApi();
    const bench::DocumentFiles& files = Document(state);
    const bool large = state.range(2) != 0;
    size_t bytes = FreshPlainRead(host, files.strDataPath, large);
    for (auto _ : state) bytes = FreshPlainRead(host, files.strDataPath, large);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void Scaling(benchmark::State& state) {
    Loaded(state, bench::WrittenDocument(ScalingShape(state.range(0)), bench::BenchFolder()),
           state.range(1) != 0);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t layers : {100, 1000, 10000}) {
        for (int64_t side : {0, 1}) {
            if (layers < 10000 || side) b->Args({layers, side});
        }
    }
}

BENCHMARK(Load)->ArgNames({"layers", "side"})->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWithoutData)->ArgNames({"layers", "side"})->Args({100, 1})->Args({1000, 1})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2)->ArgNames({"layers", "side"})->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2)->ArgNames({"layers", "side"})->Args({100000, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2Reader)->ArgNames({"layers", "side"})->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->ArgNames({"layers", "side"})->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadInMemory)->ArgNames({"layers", "side"})->Args({100, 1})->Args({1000, 1})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWithoutDataInMemory)->ArgNames({"layers", "side"})->Args({100, 1})->Args({1000, 1})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadInMemory)->ArgNames({"layers", "side"})->Args({100, 1})->Args({1000, 1})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadInMemoryFresh)
    ->ArgNames({"layers", "side", "large"})
    ->ArgsProduct({{100, 1000, 10000}, {1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
// Cold: the first load of the process (run each size in a process of its
// own to compare them); warm: after one load of the same document.
BENCHMARK(Scaling)->ArgNames({"layers", "warm"})->Args({100000, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Scaling)->ArgNames({"layers", "warm"})->Args({100000, 1})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Scaling)->ArgNames({"layers", "warm"})->Args({1000000, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Scaling)->ArgNames({"layers", "warm"})->Args({1000000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
