// mova-preview: shows a composition exactly as the game will, without the
// game. The library is driven through its exports; the OpenGL ES host plays
// the engine.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "composition_info.h"
#include "composition_list.h"
#include "debug_capture.h"
#include "golden_frames.h"
#include "interrupt.h"
#include "offline_render.h"
#include "options.h"
#include "window_play.h"

namespace {

using namespace mova::preview;

// The value RenderOffline returns for an interrupted run; Verdict needs the two to agree.
constexpr int kExitInterrupted = 130;

int UsageFailure(const std::string& error) {
    std::fputs(mova::tools::UsageError("mova-preview", error).c_str(), stderr);
    return mova::tools::kExitUsage;
}

// One composition, start to end; its exit status.
int PreviewOne(Options options) {
    std::string error;
    // A check's folder is read, and its settings taken, before any work.
    KeptCheck kept;
    // The settings are taken only from a folder that loaded, and before the composition is read,
    // as everything below works on the changed options.
    if (!options.strCheck.empty() &&
        !(LoadCheck(options.strCheck, kept, error) && TakeCheckSettings(kept.manifest, options, error))) {
        std::fprintf(stderr, "mova-preview: %s\n", error.c_str());
        return 2;
    }
    CompositionInfo info;
    InfoResult read = ReadCompositionInfo(options.strComposition, info, error);
    // Without a readable file or a size there is nothing to plan a run with. NotXml is left for
    // below, where the library gets to judge the document.
    if (read == InfoResult::Unreadable || read == InfoResult::NoSize) {
        std::fprintf(stderr, "mova-preview: %s\n", error.c_str());
        return 1;
    }
    DebugCapture log;
    // ReportRefusal gives 1 in either case; `error` is shown only if the library accepts the
    // document after all.
    if (read == InfoResult::NotXml) return ReportRefusal(options, error, log);
    if (options.bWindow) return PlayInWindow(options, info, log);
    // A null pointer means no check. RenderOffline moves the contents out of `kept`, so it must
    // not be read afterwards.
    return RenderOffline(options, info, log, options.strCheck.empty() ? nullptr : &kept);
}

const char* Verdict(int status) {
    switch (status) {
        case 0: return "done";
        case 1: return "failed";
        case 2: return "not run";
        case kExitInterrupted: return "interrupted";
    }
    return "failed";
}

}  // namespace

int main(int argc, char** argv) {
    mova::tools::UseLocalCodePage();
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) return UsageFailure(error);
    if (options.bHelp || options.bVersion) {
        // Help wins when both are given. The string from VersionText lives until fputs returns,
        // which keeps its c_str() valid.
        std::fputs(options.bHelp ? UsageText() : mova::tools::VersionText("mova-preview").c_str(), stdout);
        return 0;
    }
    std::vector<std::string> compositions;
    // CheckSeveral needs the expanded list, since one folder on the command line can stand for
    // many compositions.
    if (!mova::tools::ExpandCompositions(options.vecCompositions, compositions, error) ||
        !CheckSeveral(options, compositions, error)) {
        return UsageFailure(error);
    }
    CatchInterrupt();
    if (compositions.size() == 1) {
        return PreviewOne(ForComposition(options, compositions[0],
                                         std::filesystem::path(compositions[0]).stem().string()));
    }
    int worst = 0;
    std::vector<int> statuses;
    for (const std::string& composition : compositions) {
        // Stops before the next composition; one already running notices the interrupt itself and
        // its status is still recorded.
        if (Interrupted()) break;
        std::printf("mova-preview: %s\n", composition.c_str());
        // Flushed so that this heading comes out before what the run writes to stderr.
        std::fflush(stdout);
        int status = PreviewOne(ForComposition(options, composition, std::filesystem::path(composition).stem().string()));
        statuses.push_back(status);
        worst = mova::tools::WorstExit(worst, status);
    }
    // One line each at the end, where a run of many is read.
    for (size_t i = 0; i < statuses.size(); ++i) {
        // Goes by `statuses`, which is shorter than `compositions` after an interrupt: those not
        // started get no line.
        std::printf("mova-preview: %s: %s\n", compositions[i].c_str(), Verdict(statuses[i]));
    }
    return worst;
}
