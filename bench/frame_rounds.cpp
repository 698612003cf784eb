// Frames of the player beside the plain reference loop, without a benchmark
// library, so that the same program builds for Linux and for 32-bit Windows
// (run under wine) and the two builds' figures can be set side by side.
//
//   mova_frame_rounds [rounds] [workload/layers]
//
// A second argument such as 3d/100 runs that workload alone (for a profiler),
// "call" only the calls outside the library; a third, "player", leaves the
// reference loop out, so that a profile holds the player's frames alone.
// Each workload is loaded once and run for `rounds` rounds of about a fifth of
// a second each, player and reference loop in turn; the program prints, per workload,
// the medians over the rounds of nanoseconds per layer and frame as CSV, then
// the fastest round of each (on a shared machine the least disturbed):
//   workload,layers,player_ns,reference_ns,player_min_ns,reference_min_ns
// and then what a frame pays outside the library's code, in nanoseconds per
// call (fastest of the rounds): a host object's slot, as the drawing calls
// them (a member call: thiscall on 32-bit Windows), and the system's
// millisecond clock (winmm's timeGetTime, under wine for the Windows build;
// on Linux CLOCK_MONOTONIC, what the library reads without a host's clock):
//   call,slot,ns,0,ns,0
//   call,clock,ns,0,ns,0

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#include <mmsystem.h>
#else
#include <time.h>
#endif

#include <mova/host_interface.h>

#include "frame_player.h"
#include "null_objects.h"
#include "reference_loop.h"

namespace {

using namespace mova;
using Clock = std::chrono::steady_clock;

struct Workload {
    std::string name;
    bench::DocumentShape shape;
    std::vector<double> player, reference;
};

// Nanoseconds per call of `frame`, over at least a fifth of a second.
double TimePerFrame(const std::function<void()>& frame) {
    frame();
    int64_t frames = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    do {
        for (int i = 0; i < 4; ++i) frame();
        frames += 4;
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(200));
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(frames);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Fastest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// One workload loaded once, then its rounds: the player and the reference
// loop one after the other.
void Measure(Workload& w, int rounds, bool withReference) {
    const double layers = w.shape.nLayers;
    bench::FramePlayer player(w.shape);
    if (!player.Loaded()) {
        std::fprintf(stderr, "%s: the composition did not load\n", w.name.c_str());
        std::exit(1);
    }
    bench::ReferenceLoop loop(w.shape);
    const float duration = bench::DocumentDuration(w.shape);
    float t = 0, sink = 0;
    for (int r = 0; r < rounds; ++r) {
        w.player.push_back(TimePerFrame([&player] { player.Step(); }) / layers);
        if (!withReference) continue;
        w.reference.push_back(TimePerFrame([&] {
                                  t += 0.016f;
                                  if (t > duration) t = 0;
                                  loop.Frame(t);
                                  sink += loop.Checksum();
                              }) /
                              layers);
    }
    if (sink == 12345.0f) std::puts("");   // keeps the checksums
}

uint32_t SystemMilliseconds() {
#if defined(_WIN32)
    return static_cast<uint32_t>(timeGetTime());
#else
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
#endif
}

// The null host's quad, or one that counts its calls, chosen at run time:
// were there one kind of quad in the program, a link that optimises the
// whole program would call its function directly or drop the call, which
// it can never do with a host module of the game.
class CountingQuad final : public VyrProcedure3D {
public:
    void Release() override { delete this; }
    void SetTexture(VyrTexture*) override {}
    void SetColorFactors(float, float, float, float) override { ++nCalls; }
    void Draw(const float*, const float*, int, int) override {}
    void Unused4() override {}
    void SetGeometry(int, const float*, const float*) override {}

private:
    ~CountingQuad() = default;
    int nCalls = 0;
};

// Nanoseconds per call of each, the fastest of `rounds` rounds of 2^20 calls.
void MeasureCalls(int rounds) {
    volatile bool count = false;
    VyrProcedure3D* const quad = count ? new CountingQuad : null_host::NewQuad();
    // Read through a volatile pointer: the call stays a call through the slot.
    VyrProcedure3D* volatile target = quad;
    volatile uint32_t sink = 0;
    constexpr int kCalls = 1 << 20;
    double slot = 1e30, clock = 1e30;
    for (int r = 0; r < rounds; ++r) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kCalls; ++i) target->SetColorFactors(0.5f, 1.0f, 1.0f, 1.0f);
        Clock::time_point end = Clock::now();
        slot = std::min(slot, std::chrono::duration<double, std::nano>(end - start).count() / kCalls);
        start = Clock::now();
        for (int i = 0; i < kCalls; ++i) sink = sink + SystemMilliseconds();
        end = Clock::now();
        clock = std::min(clock, std::chrono::duration<double, std::nano>(end - start).count() / kCalls);
    }
    quad->Release();
    std::printf("call,slot,%.2f,0,%.2f,0\ncall,clock,%.2f,0,%.2f,0\n", slot, slot, clock, clock);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string only = argc > 2 ? argv[2] : "";
    const bool withReference = !(argc > 3 && std::string(argv[3]) == "player");
    std::vector<Workload> workloads;
    const auto add = [&](const char* name, const bench::DocumentShape& shape) {
        if (only.empty() || only == name + ("/" + std::to_string(shape.nLayers))) {
            workloads.push_back({name, shape, {}, {}});
        }
    };
    for (int32_t layers : {100, 1000, 10000}) add("3d", bench::FrameWorkload(layers));
    for (int32_t layers : {1000, 10000}) add("2d", bench::FlatWorkload(layers, 30));
    for (Workload& w : workloads) Measure(w, rounds, withReference);
    std::puts("workload,layers,player_ns,reference_ns,player_min_ns,reference_min_ns");
    for (const Workload& w : workloads) {
        std::printf("%s,%d,%.1f,%.1f,%.1f,%.1f\n", w.name.c_str(), w.shape.nLayers, Median(w.player),
                    Median(w.reference), Fastest(w.player), Fastest(w.reference));
    }
    if (only.empty() || only == "call") MeasureCalls(rounds);
    return 0;
}
