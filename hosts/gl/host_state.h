// The host's process-wide state. There is one host per process, as there is
// one engine in a game; it is touched only from the thread that drives the
// library, so it takes no lock.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include <mova/host_interface.h>

#include "camera.h"
#include "canvas_context.h"
#include "egl_context.h"
#include "renderer.h"
#include "sdl_window.h"

namespace mova::glhost {

enum class ContextKind { None, Headless, Window, Canvas };

struct HostState {
    ContextKind kind = ContextKind::None;
    // Bumped whenever the context goes away, so that objects made under an
    // earlier context do not delete names that now belong to another.
    uint32_t nGeneration = 1;
    EglContext egl;
    SdlWindow window;
    CanvasContext canvas;
    Renderer renderer;

    int nOutputWidth = 0;
    int nOutputHeight = 0;
    Rgba8 background;

    refhost::EngineView view;

    // Textures that may be drawn: a quad checks its texture here before each
    // draw, so that a texture released under it is never touched.
    std::unordered_set<const VyrTexture*> liveTextures;

    // GlHostSetPictureUpload's; null when every copy reads its pixels.
    bool (*pPictureUpload)(unsigned texture, int x, int y, int width, int height, const void* pixels) = nullptr;

    std::string strLastError;
    std::string strFileErrors;
};

HostState& Host();

bool HasContext();

// Adds a line to the file errors that the previewer shows.
void NoteFileError(const std::string& path, const std::string& reason);

}  // namespace mova::glhost
