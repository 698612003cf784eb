/*
 * Renders one frame of a composition by running the preview program in a given folder and decoding
 * the PNG it leaves there. RenderFrame passes the frame as a time in seconds, and TempFolder
 * supplies a per-process folder to work in.
 */
#include "render_support.h"

#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "png_io.h"
#include "run_tool.h"

namespace mova::test {

namespace fs = std::filesystem;

namespace {

unsigned long ProcessId() {
#if defined(_WIN32)
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

}  // namespace

TempFolder::TempFolder(const std::string& name)
    : path(fs::temp_directory_path() / ("mova_render_" + name + "_" + std::to_string(ProcessId()))) {
    fs::remove_all(path);
    fs::create_directories(path);
}

TempFolder::~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

bool RenderFrame(const fs::path& composition, int frame, const fs::path& folder, Image& out,
                 std::string& error) {
    char seconds[32];
    // Two decimals are enough, as a frame lasts 0.04 s: frame 33 is 1.32.
    std::snprintf(seconds, sizeof(seconds), "%.2f", frame / 25.0);
    ToolRun run = RunTool(folder.string(), {composition.string(), "--fps", "25", "--from", seconds, "-o", "shot.png"});
    if (run.nExit != 0) {
        error = "mova-preview answered " + std::to_string(run.nExit) + ":\n" + run.strErr;
        return false;
    }
    out.rgba = ReadPng((folder / "shot.png").string(), out.nWidth, out.nHeight);
    if (out.rgba.empty()) error = "no readable shot.png";
    return !out.rgba.empty();
}

}  // namespace mova::test
