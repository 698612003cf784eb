// The engine the previewer plays: the OpenGL ES host on Linux
// (preview_host_gl.cpp), the Direct3D 9 host on Windows
// (preview_host_d3d9.cpp). Everything else in the previewer is one code base
// for both; this is all it asks of a host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mova::preview {

// Loads the host's engine modules (Pictor, Figuro, Tessera) and, where there
// is one, the video module, so that the library finds them loaded.
bool LoadHostModules(std::string& error);

// Why video layers stay empty when the library finds no video module.
const char* NoVideoModuleReason();

// An output of width x height, offscreen or behind a window. False with
// `error` set when the host has no device or context to give.
bool CreateHeadlessHost(int width, int height, std::string& error);
bool CreateWindowHost(const char* title, int width, int height, std::string& error);
void DestroyHost();

// What Vyr_ClearBuffer clears to, straight alpha.
void SetHostBackground(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
// Makes the output the target of the library's drawing and clears it.
void BeginHostFrame();
// width x height x 4 bytes, rows top first, straight alpha.
bool ReadHostPixels(uint8_t* rgba);
// Shows the output in the window.
void PresentHostFrame();

// Image files the host could not read since the last clear, a line each.
std::vector<std::string> HostFileErrors();
void ClearHostFileErrors();

// The window's keys, as the previewer uses them.
enum class WindowKey { Close, Pause, Forward, Back, Restart, Reload };
// The keys pressed since the last call; Close also when the window was
// closed.
std::vector<WindowKey> PollWindowKeys();
void SetHostWindowTitle(const std::string& title);
void WaitMilliseconds(uint32_t milliseconds);

}  // namespace mova::preview
