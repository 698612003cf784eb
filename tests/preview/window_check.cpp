// mova-preview --window under Xvfb: the window opens and plays, answers the
// space key, shows the host's output (a screenshot that is not blank),
// answers the step, restart and reload keys, and closes on Q. Exits 77, which ctest counts as skipped, where there is no Xvfb.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "png_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSkip = 77;
// Waits are bounded so that a hung window fails the check instead of the run.
constexpr auto kPatience = std::chrono::seconds(20);

int Fail(const std::string& why) {
    std::fprintf(stderr, "window check: %s\n", why.c_str());
    return 1;
}

// Tries each directory of PATH in turn, or /usr/bin and /bin when PATH is unset. Empty entries, as
// in "/usr/bin::/bin", are passed over.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Starts Xvfb on a display it chooses itself; answers the display's number.
pid_t StartXvfb(int& display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The write end stays open across exec, so Xvfb can be given it by number and report its
        // display there.
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // Without this the parent would hold a write end itself, and a failed exec would show only
    // after the 20 second poll instead of as end of file at once.
    close(fds[1]);
    std::string text;
    pollfd p{fds[0], POLLIN, 0};
    // The number may arrive in pieces; the newline marks it as complete. "99\n" gives display 99,
    // and no text at all gives -1.
    while (text.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
        char buffer[32];
        ssize_t n = read(fds[0], buffer, sizeof(buffer));
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    display = text.empty() ? -1 : std::atoi(text.c_str());
    return pid;
}

// The running previewer and the read end of its stdout. What it prints piles up in printed and is
// not cleared between waits, so WaitFor also finds text from earlier on. Each wait therefore needs
// a phrase that has not been printed before, or it succeeds at once.
struct Tool {
    pid_t pid = -1;
    int out = -1;
    std::string printed;

    // Reads what the tool printed until `text` shows up or patience runs out.
    bool WaitFor(const std::string& text) {
        auto until = Clock::now() + kPatience;
        while (printed.find(text) == std::string::npos && Clock::now() < until) {
            pollfd p{out, POLLIN, 0};
            // Short polls let the loop look at the deadline again even when the tool prints
            // nothing.
            if (poll(&p, 1, 200) > 0) {
                char buffer[256];
                ssize_t n = read(out, buffer, sizeof(buffer));
                // End of file or an error: no more output can come, and the text was not in what
                // had been read.
                if (n <= 0) return false;
                printed.append(buffer, static_cast<size_t>(n));
            }
        }
        return printed.find(text) != std::string::npos;
    }
    // Answers the exit status, -1 when a signal ended the tool, or -2 when it outlasted the
    // patience and had to be killed. The blocking waitpid after SIGKILL reaps it.
    int WaitExit() {
        auto until = Clock::now() + kPatience;
        int status = 0;
        while (Clock::now() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -2;
    }
};

// Starts the previewer on the given display with its stdout on a pipe; stderr stays the check's
// own. When the pipe or the fork fails, pid is -1, which Check tests for.
Tool StartTool(const char* tool, const fs::path& folder, int display) {
    int fds[2];
    Tool t;
    if (pipe(fds) != 0) return t;
    t.pid = fork();
    if (t.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        std::string value = ":" + std::to_string(display);
        setenv("DISPLAY", value.c_str(), 1);
        // Under the sanitizers: X11, D-Bus and the GL driver that SDL loads and
        // unloads keep allocations for the life of the process. Leaks of the
        // host's own code are the headless suite's to find.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Options already set are kept: "halt_on_error=1" becomes
        // "halt_on_error=1:detect_leaks=0".
        std::string options = asan && *asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        // From here on a relative tool path would be looked up in folder, while window.xml is
        // found there by its bare name.
        if (chdir(folder.c_str()) != 0) _exit(126);
        execl(tool, tool, "window.xml", "--window", "--background", "#2060c0", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With only the child writing, WaitFor sees end of file when the tool dies and need not sit
    // out its full wait.
    close(fds[1]);
    t.out = fds[0];
    return t;
}

// Searches depth first, the window itself before its children, and answers the first whose title
// begins with prefix, or 0 when there is none.
Window FindWindow(Display* x, Window under, const char* prefix) {
    // The title's bytes as they are: under a UTF-8 locale the tool's window
    // names itself in UTF8_STRING, which XFetchName does not return.
    XTextProperty name{};
    if (XGetWMName(x, under, &name) && name.value) {
        // The property is counted bytes, so its length is checked before comparing: "mova-preview"
        // needs at least 12 items of format 8.
        bool match = name.format == 8 && name.nitems >= std::strlen(prefix) &&
                     std::strncmp(reinterpret_cast<const char*>(name.value), prefix, std::strlen(prefix)) == 0;
        XFree(name.value);
        if (match) return under;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(x, under, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(x, children[i], prefix);
        if (children) XFree(children);
    }
    return found;
}

// XTest sends keys to whichever window has the focus, and this server runs no window manager to
// give it, so the focus is set first. The flush is needed because no call here waits for a reply;
// without it the requests could stay in Xlib's buffer.
void PressKey(Display* x, Window w, KeySym key) {
    XSetInputFocus(x, w, RevertToParent, CurrentTime);
    KeyCode code = XKeysymToKeycode(x, key);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    XFlush(x);
}

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Copies the window's pixels as packed RGB rows, top to bottom. A failed request gives an empty
// Shot, which Check reports as no screenshot.
Shot Screenshot(Display* x, Window w) {
    Shot s;
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, w, &a)) return s;
    XImage* image = XGetImage(x, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                              ZPixmap);
    if (!image) return s;
    s.width = a.width;
    s.height = a.height;
    for (int py = 0; py < a.height; ++py) {
        for (int px = 0; px < a.width; ++px) {
            unsigned long p = XGetPixel(image, px, py);
            // The fixed shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7,
            // as on the 24-bit screen asked of Xvfb: 0x2060c0 splits into 0x20, 0x60 and 0xc0.
            s.rgb.push_back(static_cast<uint8_t>((p & image->red_mask) >> 16));
            s.rgb.push_back(static_cast<uint8_t>((p & image->green_mask) >> 8));
            s.rgb.push_back(static_cast<uint8_t>(p & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return s;
}

// Adds an opaque alpha to each pixel for the writer. A failed write is ignored, since the picture
// only helps to explain a result and does not decide it.
void SavePng(const Shot& s, const char* path) {
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i + 2 < s.rgb.size(); i += 3) rgba.insert(rgba.end(), {s.rgb[i], s.rgb[i + 1], s.rgb[i + 2], 255});
    std::string error;
    mova::tools::WritePngFile(path, s.width, s.height, rgba.data(), false, error);
}

// A small composition with one image layer, over a blue background.
void WriteComposition(const fs::path& folder) {
    fs::create_directories(folder / "window");
    std::vector<uint8_t> logo(32 * 32 * 4);
    for (size_t i = 0; i < logo.size(); i += 4) {
        // Check counts pixels of this colour, so the two must change together.
        logo[i] = 250, logo[i + 1] = 200, logo[i + 2] = 40, logo[i + 3] = 255;
    }
    std::string error;
    mova::tools::WritePngFile((folder / "window" / "logo.png").string(), 32, 32, logo.data(), true, error);
    // The temporary stream closes at the end of this statement, so the document is complete before
    // the tool is started.
    std::ofstream(folder / "window.xml") << "<comp id=\"0\"><width>160</width><height>120</height>"
                                            "<time>0 10 0 0</time><children>"
                                            "<layer id=\"1\"><parent>0</parent><file_name>logo.png</file_name>"
                                            "<width>32</width><height>32</height><time>0 10 0 0</time>"
                                            "<pos>40, 30, 0</pos><scale>100, 100, 100</scale><alpha>100</alpha>"
                                            "</layer></children></comp>";
}

// Drives one session in order: playing, paused, captured, the other keys, closed. Each step waits
// for the tool's printed line before the next key goes out, and the first one that fails ends the
// check.
int Check(const char* tool, Display* x, int display, const fs::path& folder) {
    Tool t = StartTool(tool, folder, display);
    if (t.pid < 0) return Fail("cannot start " + std::string(tool));
    if (!t.WaitFor("playing from")) return Fail("the tool never started playing; it printed:\n" + t.printed);
    Window w = 0;
    for (auto until = Clock::now() + kPatience; !w && Clock::now() < until;) {
        w = FindWindow(x, DefaultRootWindow(x), "mova-preview");
        if (!w) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!w) return Fail("no window named mova-preview appeared");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    PressKey(x, w, XK_space);
    if (!t.WaitFor("paused at")) return Fail("space did not pause; the tool printed:\n" + t.printed);
    // The pause line can come before the window is redrawn, so the capture waits a little.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    Shot shot = Screenshot(x, w);
    SavePng(shot, "window_screenshot.png");
    // The background around the layer, and the layer's own colour over 32 x 32 pixels.
    size_t background = 0, layer = 0, total = shot.rgb.size() / 3;
    for (size_t i = 0; i < shot.rgb.size(); i += 3) {
        int r = shot.rgb[i], g = shot.rgb[i + 1], b = shot.rgb[i + 2];
        // The background given to StartTool, #2060c0, with less than 8 levels of difference
        // allowed per channel.
        if (std::abs(r - 0x20) < 8 && std::abs(g - 0x60) < 8 && std::abs(b - 0xc0) < 8) ++background;
        if (std::abs(r - 250) < 8 && std::abs(g - 200) < 8 && std::abs(b - 40) < 8) ++layer;
    }
    if (total == 0) return Fail("no screenshot of the window");
    // Background must fill at least half of the window, and the layer at least 921 of its 1024
    // pixels, which leaves room for blended edges. In a 160 x 120 window half is 9600 pixels.
    if (background * 2 < total || layer < 32 * 32 * 9 / 10) {
        return Fail("the window does not show the composition: " + std::to_string(background) + " of " +
                    std::to_string(total) + " pixels of background, " + std::to_string(layer) +
                    " of the layer (window_screenshot.png)");
    }
    // The other keys answer too, each with its line.
    const struct {
        KeySym key;
        const char* answer;
    } keys[] = {{XK_Right, "frame at"}, {XK_r, "restarted at"}, {XK_F5, "reloaded at"}};
    for (const auto& k : keys) {
        PressKey(x, w, k.key);
        if (!t.WaitFor(k.answer)) return Fail(std::string("no '") + k.answer + "'; the tool printed:\n" + t.printed);
    }
    PressKey(x, w, XK_q);
    int status = t.WaitExit();
    if (status != 0) return Fail("Q did not close the window cleanly (status " + std::to_string(status) + ")");
    std::printf("window check: opened, played, paused on space, showed the layer over the background, "
                "stepped, restarted, reloaded, closed on Q\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: window_check PATH_TO_MOVA_PREVIEW");
    if (!OnPath("Xvfb")) {
        std::printf("window check: skipped, no Xvfb on PATH\n");
        return kSkip;
    }
    int display = -1;
    pid_t xvfb = StartXvfb(display);
    if (xvfb < 0 || display < 0) return Fail("Xvfb did not start");
    std::string name = ":" + std::to_string(display);
    Display* x = nullptr;
    // The server may not accept connections at the first try, so opening is repeated until the
    // patience runs out.
    for (auto until = Clock::now() + kPatience; !x && Clock::now() < until;) {
        x = XOpenDisplay(name.c_str());
        if (!x) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int result = 1;
    if (!x) {
        Fail("cannot open display " + name);
    } else {
        // The process id keeps runs at the same time apart; leftovers of an earlier run with the
        // same id are cleared first.
        fs::path folder = fs::temp_directory_path() / ("mova_window_check_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        WriteComposition(folder);
        result = Check(argv[1], x, display, folder);
        // Closed while Xvfb still runs, because Xlib by default ends the whole process when it
        // finds its connection lost.
        XCloseDisplay(x);
        fs::remove_all(folder);
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return result;
}
