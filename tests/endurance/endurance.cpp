// Lifecycle endurance: thousands of load, play and unload cycles of one
// session, as a game that shows a composition after every level would run
// them, mixing good documents with broken ones and unloading while video
// commands are still queued. After every cycle each host object must have
// been released exactly once; at the end the resident memory must be what it
// was at cycle 100, give or take 1 MiB. Run under valgrind it also shows
// that nothing is lost on the way.
//
//   mova_endurance [CYCLES] [--no-rss]
//
// CYCLES is 10000 unless given; --no-rss leaves out the memory comparison
// (valgrind's own memory would be measured).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "documents.h"
#include "recorder.h"
#include "recording_api.h"
#include "session/player.h"
#include "video/video_binding.h"
#include "video/video_player.h"
#include "work_dir.h"

namespace mova {
namespace {

// Two video layers (one in 3D, pre-rolling and seeking), flat and 3D images,
// a camera and a linked layer; played a second at most, and now and then
// held for its images, so that video commands are still queued when the
// cycle unloads.
const char* const kVideos = R"(<c id="0"><width>320</width><height>240</height><time>0 3 0 0</time><children>
 <l id="1"><file_name>a.mp4</file_name><is_mp4>1</is_mp4><width>16</width><height>16</height><time>0.25 2 0 0</time></l>
 <l id="2"><file_name>b.mp4</file_name><is_mp4>1</is_mp4><is_3d>1</is_3d><width>16</width><height>16</height>
  <time>0.75 2 0.5 0</time></l>
 <l id="3"><file_name>c.png</file_name><time>0 3 0 0</time>
  <keyframes_serial category="pos" data="4 0"><expression>[wiggle(2,5)[0]]</expression></keyframes_serial></l>
 <l id="4"><file_name>d.png</file_name><is_3d>1</is_3d><width>8</width><height>8</height><setted_parent>3</setted_parent>
  <keyframes_serial category="orientation"><frame><time>0</time><data>0, 0, 0</data></frame>
   <frame><time>1</time><data>0, 90, 0</data></frame><expression>loopOut(type="cycle",numKeys=0)</expression></keyframes_serial></l>
 <l id="5"><camera_zoom>300</camera_zoom><pos>160, 120, -300</pos><anchorpoint>160, 120, 0</anchorpoint></l>
</children></c>)";

const char* const kImages = R"(<c id="0"><width>64</width><height>64</height><time>0 0.5 0 0</time><children>
 <l id="1"><file_name>e.png</file_name><time>0 0.5 0 0</time><name>caf&#233;</name></l>
 <l id="2"><file_name>f.png</file_name><is_3d>1</is_3d><width>4</width><height>4</height><time>0 0.5 0 0</time>
  <keyframes_serial category="rotate"><expression>time*30</expression></keyframes_serial></l>
</children></c>)";

// Documents that fail to load, or load only in part.
const char* const kTruncated = "<c id=\"0\"><children><l id=\"1\"><file_name>x.png</file_name><is_mp4>1";
const char* const kNoRoot = "<!-- nothing but a comment -->";
const char* const kRing = R"(<c id="0"><children><l id="1"><setted_parent>2</setted_parent><file_name>r.png</file_name></l>
 <l id="2"><setted_parent>1</setted_parent><file_name>s.mp4</file_name><is_mp4>1</is_mp4></l></children></c>)";
const char* const kBadBlocks = R"(<c id="0"><children><l id="1"><file_name>g.png</file_name>
 <keyframes category="pos" data="2147483647 0"/><keyframes_serial category="pos" data="-4 0"/>
 <keyframes_serial category="alpha" data="4 0"/></l></children></c>)";

struct Document {
    const char* path;
    const char* text;   // null: no such file
};

const Document kDocuments[] = {
    {"videos.xml", kVideos}, {"images.xml", kImages},       {"truncated.xml", kTruncated},
    {"videos.xml", kVideos}, {"no-root.xml", kNoRoot},      {"ring.xml", kRing},
    {"videos.xml", kVideos}, {"bad-blocks.xml", kBadBlocks}, {"missing.xml", nullptr},
};

void WriteDocuments() {
    for (const Document& d : kDocuments) {
        if (d.text) test::WriteFile(d.path, d.text);
    }
    // Blocks whose counts run past the end of the file.
    test::DataBytes videos;
    videos.Int(0).Int(3).Floats({0, 1, 2, 3, 0.5f, 4, 5, 6});
    test::WriteFile("videos.data", videos.bytes());
    test::DataBytes bad;
    bad.Int(0).Int(1000000).Floats({0, 1});
    test::WriteFile("bad-blocks.data", bad.bytes());
}

// Resident memory in KiB, from the kernel's account of this process.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Tally {
    int loaded = 0;
    int failed = 0;
    int unloadedWithCommands = 0;
};

// One cycle: play a document for a few frames (with a pause, a restart or a
// reload now and then), unload, and check that the host got everything back.
bool Cycle(Session& s, int cycle, uint32_t& tick, Tally& tally) {
    const Document& d = kDocuments[cycle % std::size(kDocuments)];
    MovaPlayFile(s, d.path);
    // Now and then the images cannot be made: the composition is held, the
    // video commands its video layers ask for are queued and never run.
    if (cycle % 4 == 1) RecFailCreate("Vyr_MyBitmapCreate", 1);
    int frames = 2 + cycle % 7;
    for (int f = 0; f < frames; ++f) {
        if (f == 3 && cycle % 5 == 0) MovaSetPause(s, true, 0.5f);
        if (f == 4 && cycle % 5 == 0) MovaSetPause(s, false, 0.0f);
        if (f == 2 && cycle % 11 == 0) MovaRestart(s);
        if (f == 5 && cycle % 13 == 0) MovaReload(s);
        tick += 150;
        RecSetTime(tick);
        MovaMainLoop(s);
        MovaMainRender(s);
    }
    (s.pRoot ? tally.loaded : tally.failed) += 1;
    if (!GetVideoPlayer().queCommands.empty()) ++tally.unloadedWithCommands;
    MovaUnLoad(s);
    bool clean = RecLive("*") == 0 && RecFaults() == 0;
    if (!clean) {
        std::fprintf(stderr, "cycle %d (%s): %d host objects left, %d faults\n", cycle, d.path, RecLive("*"),
                     RecFaults());
    }
    RecReset();
    return clean;
}

int Run(int cycles, bool checkResident) {
    test::WorkDir dir("endurance");
    WriteDocuments();
    // The process-wide player, on the recording video instance.
    BindVideoModule(GetVideoPlayer().module, test::RecordingVideoLookup());

    Session s;
    BindSessionToHost(s, test::RecordingHostApi());
    uint32_t tick = 1000;
    Tally tally;
    long residentAt100 = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (!Cycle(s, cycle, tick, tally)) return 1;
        if (cycle == 100) residentAt100 = ResidentKiB();
    }
    long residentAtEnd = ResidentKiB();
    std::printf("%d cycles: %d loaded, %d failed to load, %d unloaded with video commands queued\n", cycles,
                tally.loaded, tally.failed, tally.unloadedWithCommands);
    if (tally.loaded == 0 || tally.failed == 0 || tally.unloadedWithCommands == 0) {
        std::fprintf(stderr, "the cycles did not mix good and broken documents with queued commands\n");
        return 1;
    }
    if (!checkResident || cycles < 100) return 0;
    long growth = residentAtEnd - residentAt100;
    std::printf("resident memory: %ld KiB at cycle 100, %ld KiB at cycle %d (%+ld KiB)\n", residentAt100,
                residentAtEnd, cycles, growth);
    if (growth > 1024) {
        std::fprintf(stderr, "resident memory grew by more than 1 MiB\n");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace mova

int main(int argc, char** argv) {
    int cycles = 10000;
    bool checkResident = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--no-rss") {
            checkResident = false;
        } else {
            cycles = std::atoi(arg.c_str());
        }
    }
    return mova::Run(cycles, checkResident);
}
