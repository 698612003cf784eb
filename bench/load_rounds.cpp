// Loads of the side data documents on a host that holds its packed files in
// memory, without a benchmark library, so that the same program builds for
// Linux and for 32-bit Windows (run under wine), where the system's heap
// gives back large blocks on every free and maps them fresh for the next.
//
//   mova_load_rounds [rounds]
//
// Rounds alternate between loads that find the sample blocks the previous
// unload kept and loads after an unload whose blocks all went back to the
// system (as every load did before blocks were kept), then the same document
// without its side data file (the load minus this is what the side data
// costs), a plain read of the side data file through the host, and libxml2
// alone parsing and freeing the document's bytes (XML_PARSE_RECOVER, as
// mova_bench_load's floor does), and the least any load of the side data
// must do with the host's reads as the reader makes them (load_floor.h).
// The program prints, per document, the
// medians over the rounds of each round's median in milliseconds (wall
// time), then the fastest of each, then the medians over the rounds of two
// ratios of the same round: the load (blocks kept) over libxml2 and the
// plain read, and the plain read over the side data; then the side data's
// floor, its fastest, and the plain read over it. As CSV:
//   layers,kept_ms,released_ms,alone_ms,plain_ms,kept_min_ms,released_min_ms,alone_min_ms,plain_min_ms,
//   libxml2_ms,libxml2_min_ms,over_floor,plain_over_side,side_floor_ms,side_floor_min_ms,plain_over_side_floor
// (one line)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <libxml/parser.h>

#include "bench_host.h"
#include "generator.h"
#include "load_floor.h"
#include "model/arena_blocks.h"
#include "model/reader.h"
#include "session/lifecycle.h"
#include "session/session.h"

namespace {

using namespace mova;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One load and link, in milliseconds, and its unload; `release` gives the
// kept blocks back to the system after it.
double TimedLoad(Session& s, const bench::DocumentFiles& files, bool release) {
    bool hasVideo = false;
    const Clock::time_point start = Clock::now();
    s.pRoot = LoadComposition(s.host, files.strXmlPath, hasVideo);
    if (s.pRoot) LinkComposition(s, hasVideo);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    UnloadComposition(s);
    if (release) ReleaseSpareArenaBlocks();
    return ms;
}

double TimedRead(const HostApi& host, const std::string& path) {
    const Clock::time_point start = Clock::now();
    bench::PlainRead(host, path);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double TimedParse(const std::string& xml) {
    const Clock::time_point start = Clock::now();
    if (xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "doc.xml", "UTF-8", XML_PARSE_RECOVER)) {
        xmlFreeDoc(doc);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double TimedFloor(const HostApi& host, const std::string& path, const bench::SideDataReads& reads,
                  bench::FloorMemory& memory) {
    const Clock::time_point start = Clock::now();
    bench::FloorLoad(host, path, reads, memory);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("layers,kept_ms,released_ms,alone_ms,plain_ms,kept_min_ms,released_min_ms,alone_min_ms,plain_min_ms,"
                "libxml2_ms,libxml2_min_ms,over_floor,plain_over_side,side_floor_ms,side_floor_min_ms,plain_over_side_floor\n");
    for (int layers : {100, 1000}) {
        bench::DocumentShape shape;
        shape.nLayers = layers;
        shape.bSideData = true;
        const bench::DocumentFiles& files = bench::WrittenDocument(shape, bench::BenchFolder());
        bench::DocumentFiles alone;
        alone.strXmlPath = bench::BenchFolder() + "alone" + std::to_string(layers) + ".xml";
        alone.doc.strXml = files.doc.strXml;
        if (FILE* f = std::fopen(alone.strXmlPath.c_str(), "wb")) {
            std::fwrite(alone.doc.strXml.data(), 1, alone.doc.strXml.size(), f);
            std::fclose(f);
        }
        Session s;
        s.host = bench::InMemoryFilesHostApi();
        const int loads = layers >= 1000 ? 8 : 40;
        const bench::SideDataReads reads = bench::RecordSideDataReads(s.host, files);
        bench::FloorMemory floorMemory;
        enum { kKept, kReleased, kAlone, kPlain, kParse, kFloor, kWays };
        const std::function<double()> ways[kWays] = {
            [&] { return TimedLoad(s, files, false); },
            [&] { return TimedLoad(s, files, true); },
            [&] { return TimedLoad(s, alone, false); },
            [&] { return TimedRead(s.host, files.strDataPath); },
            [&] { return TimedParse(files.doc.strXml); },
            [&] { return TimedFloor(s.host, files.strDataPath, reads, floorMemory); },
        };
        std::vector<double> rounded[kWays], fastest[kWays], overFloor, plainOverSide, plainOverSideFloor;
        for (int round = 0; round < rounds; ++round) {
            for (int way = 0; way < kWays; ++way) {
                ways[way]();   // leaves the state the timed ones start from
                std::vector<double> times;
                for (int i = 0; i < loads; ++i) times.push_back(ways[way]());
                rounded[way].push_back(Median(times));
                fastest[way].push_back(*std::min_element(times.begin(), times.end()));
            }
            const double kept = rounded[kKept].back(), plain = rounded[kPlain].back();
            overFloor.push_back(kept / (rounded[kParse].back() + plain));
            plainOverSide.push_back(plain / (kept - rounded[kAlone].back()));
            plainOverSideFloor.push_back(plain / rounded[kFloor].back());
        }
        std::printf("%d", layers);
        for (int way = 0; way < kParse; ++way) std::printf(",%.3f", Median(rounded[way]));
        for (int way = 0; way < kParse; ++way) {
            std::printf(",%.3f", *std::min_element(fastest[way].begin(), fastest[way].end()));
        }
        std::printf(",%.3f,%.3f", Median(rounded[kParse]), *std::min_element(fastest[kParse].begin(), fastest[kParse].end()));
        std::printf(",%.3f,%.3f", Median(overFloor), Median(plainOverSide));
        std::printf(",%.3f,%.3f,%.3f\n", Median(rounded[kFloor]),
                    *std::min_element(fastest[kFloor].begin(), fastest[kFloor].end()), Median(plainOverSideFloor));
        std::fflush(stdout);
    }
    return 0;
}
