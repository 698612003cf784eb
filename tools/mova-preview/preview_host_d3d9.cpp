// The previewer's host on Windows: the Direct3D 9 host, its modules loaded
// from the previewer's own folder. There is no video module: FFmpeg is not
// built for Windows here, so video layers stay empty.
#include "preview_host.h"

#include <windows.h>

#include <sstream>

#include <mova/mova_render.h>

#include "d3d9_host.h"

namespace mova::preview {
namespace {

// The folder of the running program, where the zip puts the host's modules.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

bool Started(bool created, std::string& error) {
    if (!created) {
        error = D3d9HostLastError();
        return false;
    }
    // As a game does after a lost device's reset.
    D3d9HostSetResetCallback(MovaOnResetDevice);
    return true;
}

}  // namespace

bool LoadHostModules(std::string& error) {
    const std::string folder = ProgramFolder();
    for (const char* name : {"Pictor.dll", "Figuro.dll", "Tessera.dll"}) {
        std::string path = folder + "\\" + name;
        // The library finds them by name among the process's modules.
        if (!LoadLibraryA(path.c_str())) {
            error = "cannot load the Direct3D 9 host module " + path + " (error " + std::to_string(GetLastError()) +
                    ")";
            return false;
        }
    }
    return true;
}

const char* NoVideoModuleReason() {
    return "the Windows build has no video module (it needs FFmpeg, which is not built for Windows)";
}

bool CreateHeadlessHost(int width, int height, std::string& error) {
    return Started(D3d9HostCreateHeadless(width, height), error);
}

bool CreateWindowHost(const char* title, int width, int height, std::string& error) {
    return Started(D3d9HostCreateWindow(title, width, height), error);
}

void DestroyHost() { D3d9HostDestroy(); }

void SetHostBackground(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    D3d9HostSetBackground(red, green, blue, alpha);
}

void BeginHostFrame() { D3d9HostBeginFrame(); }

bool ReadHostPixels(uint8_t* rgba) { return D3d9HostReadPixels(rgba); }

void PresentHostFrame() { D3d9HostPresent(); }

std::vector<std::string> HostFileErrors() {
    std::vector<std::string> lines;
    std::istringstream text(D3d9HostFileErrors());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

void ClearHostFileErrors() { D3d9HostClearFileErrors(); }

std::vector<WindowKey> PollWindowKeys() {
    std::vector<WindowKey> keys;
    bool closed = false;
    for (int key; (key = D3d9HostPollKey(&closed)) != 0;) {
        switch (key) {
            case 'Q':
            case VK_ESCAPE: keys.push_back(WindowKey::Close); break;
            case VK_SPACE: keys.push_back(WindowKey::Pause); break;
            case VK_RIGHT: keys.push_back(WindowKey::Forward); break;
            case VK_LEFT: keys.push_back(WindowKey::Back); break;
            case 'R': keys.push_back(WindowKey::Restart); break;
            case VK_F5: keys.push_back(WindowKey::Reload); break;
            default: break;
        }
    }
    if (closed) keys.push_back(WindowKey::Close);
    return keys;
}

void SetHostWindowTitle(const std::string& title) { D3d9HostSetWindowTitle(title.c_str()); }

void WaitMilliseconds(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace mova::preview
