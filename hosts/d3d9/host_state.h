// The host's process-wide state. There is one host per process, as there is
// one engine in a game; it is touched only from the thread that drives the
// library, so it takes no lock.
#pragma once

#include <string>
#include <unordered_set>

#include "camera.h"
#include "d3d9_host.h"
#include "device.h"
#include "renderer.h"

namespace mova::d3d9host {

class D3d9Texture;

struct HostState {
    Device device;
    bool bHasDevice = false;

    Rgba8 background;
    refhost::EngineView view;

    // Every texture alive: a quad checks its texture here before each draw,
    // so that a texture released under it is never touched, and dropping the
    // device releases their Direct3D textures.
    std::unordered_set<D3d9Texture*> liveTextures;

    D3d9HostResetCallback pResetCallback = nullptr;
    int nResets = 0;

    std::string strLastError;
    std::string strFileErrors;
};

HostState& Host();

// The device, ready to draw into the output inside a scene; null when there
// is none or it is lost.
IDirect3DDevice9* DrawingDevice();

// Adds a line to the file errors that the previewer shows.
void NoteFileError(const std::string& path, const std::string& reason);

}  // namespace mova::d3d9host
