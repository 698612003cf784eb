// How long the hostile documents of tests/unit/hostile_documents_test.cpp
// take to be refused or loaded: the reader on entity amplification (billion
// laughs, which libxml2 stops; one large entity named many times in texts
// and in attributes, which the entity budget stops), and a whole load with
// linking of 100,000 layers chained or ringed by their parent links.
// Documents are held in memory by the recording host; no log folder.

#include <benchmark/benchmark.h>

#include <string>

#include "model/reader.h"
#include "model/tree.h"
#include "recorder.h"
#include "recording_api.h"
#include "session/lifecycle.h"

namespace {

using namespace mova;

std::string BillionLaughs() {
    std::string xml = "<!DOCTYPE l [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        xml += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) xml += "&a" + std::to_string(i - 1) + ";";
        xml += "\">";
    }
    return xml + "]><l id=\"0\"><name>&a9;</name></l>";
}

// One entity of 10,000 characters named 10,000 times: in expression texts,
// which are kept as they are (a name would be converted to the local code
// page, which costs more than the expansion), or in attributes.
std::string QuadraticEntities(bool inAttributes) {
    std::string xml = "<!DOCTYPE l [<!ENTITY big \"" + std::string(10000, '7') + "\">]><l id=\"0\"><children>";
    for (int i = 1; i <= 10000; ++i) {
        xml += "<l id=\"" + std::to_string(i) + "\">";
        xml += inAttributes ? "<keyframes category=\"&big;\"/></l>"
                            : "<keyframes_serial category=\"pos\"><expression>&big;</expression></keyframes_serial></l>";
    }
    return xml + "</children></l>";
}

// The same layers, each with its own 10,000 characters and no entity: what
// reading that much text costs anyway.
std::string PlainTexts() {
    std::string xml = "<l id=\"0\"><children>";
    for (int i = 1; i <= 10000; ++i) {
        xml += "<l id=\"" + std::to_string(i) + "\"><keyframes_serial category=\"pos\"><expression>" +
               std::string(10000, '7') + "</expression></keyframes_serial></l>";
    }
    return xml + "</children></l>";
}

std::string Links(int layers, bool ring) {
    std::string xml = "<l id=\"0\"><children>";
    for (int i = 1; i <= layers; ++i) {
        int parent = ring && i == 1 ? layers : i - 1;
        xml += "<l id=\"" + std::to_string(i) + "\"><setted_parent>" + std::to_string(parent) +
               "</setted_parent></l>";
    }
    return xml + "</children></l>";
}

void Read(benchmark::State& state, const std::string& xml) {
    RecReset();
    RecSetRecordFileCalls(0);
    RecSetMemoryFile("doc.xml", xml.data(), xml.size());
    HostApi host = test::RecordingHostApi();
    for (auto _ : state) {
        bool video = false;
        DeleteNodeTree(LoadComposition(host, "doc.xml", video));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void OpenAndUnload(benchmark::State& state, const std::string& xml) {
    RecReset();
    RecSetRecordFileCalls(0);
    RecSetMemoryFile("doc.xml", xml.data(), xml.size());
    Session s;
    s.host = test::RecordingHostApi();
    s.strPlayPath = "doc.xml";
    for (auto _ : state) {
        OpenComposition(s);
        UnloadComposition(s);
    }
}

void BM_BillionLaughs(benchmark::State& state) { Read(state, BillionLaughs()); }
void BM_EntityInTexts(benchmark::State& state) { Read(state, QuadraticEntities(false)); }
void BM_EntityInAttributes(benchmark::State& state) { Read(state, QuadraticEntities(true)); }
void BM_PlainTexts(benchmark::State& state) { Read(state, PlainTexts()); }
void BM_ChainOf100000Links(benchmark::State& state) { OpenAndUnload(state, Links(100000, false)); }
void BM_RingOf100000Links(benchmark::State& state) { OpenAndUnload(state, Links(100000, true)); }

BENCHMARK(BM_BillionLaughs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntityInTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntityInAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainOf100000Links)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingOf100000Links)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
