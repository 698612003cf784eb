// mova-preview: shows a composition exactly as the game will, without the
// game. The library is driven through its exports; the OpenGL ES host plays
// the engine.
#include <cstdio>
#include <string>

#include "composition_info.h"
#include "debug_capture.h"
#include "golden_frames.h"
#include "interrupt.h"
#include "offline_render.h"
#include "options.h"
#include "window_play.h"

int main(int argc, char** argv) {
    using namespace mova::preview;
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "mova-preview: %s\n(mova-preview --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.bHelp) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    // A check's folder is read, and its settings taken, before any work.
    KeptCheck kept;
    if (!options.strCheck.empty() &&
        !(LoadCheck(options.strCheck, kept, error) && TakeCheckSettings(kept.manifest, options, error))) {
        std::fprintf(stderr, "mova-preview: %s\n", error.c_str());
        return 2;
    }
    CompositionInfo info;
    InfoResult read = ReadCompositionInfo(options.strComposition, info, error);
    if (read == InfoResult::Unreadable || read == InfoResult::NoSize) {
        std::fprintf(stderr, "mova-preview: %s\n", error.c_str());
        return 1;
    }
    CatchInterrupt();
    DebugCapture log;
    if (read == InfoResult::NotXml) return ReportRefusal(options, error, log);
    if (options.bWindow) return PlayInWindow(options, info, log);
    return RenderOffline(options, info, log, options.strCheck.empty() ? nullptr : &kept);
}
