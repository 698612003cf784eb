// Helpers for driving a reference host the way the library does and reading
// back what it drew. The pixel tables in this folder run on every host
// that implements these (the OpenGL ES host on Linux, the Direct3D 9 host
// on Windows): the hosts promise the same picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include <mova/host_interface.h>

namespace mova::test {

struct Pixel {
    int r, g, b, a;
};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Pixel At(int x, int y) const;
};

// The output as it stands.
Frame ReadFrame();

// The host's control calls that the tables use.
bool HostSetOutputSize(int width, int height);
void HostBeginFrame();
const char* HostFileErrors();
void HostClearFileErrors();
// Whether WriteJpeg writes files on this host's suite, and how far its
// colours may drift: D3DX saves JPEG files at a quality of its own choosing.
bool HostWritesJpeg();
int JpegTolerance();

// A name for temporary files that no other process running the suite uses.
std::string UniqueName(const std::string& prefix);

constexpr double kPi = 3.14159265358979323846;

// True when every channel is within `tolerance`; otherwise `why` says where.
bool Near(Pixel got, Pixel want, int tolerance = 2);
std::string Text(Pixel p);

// A width x height image, rows top first, from a pixel function.
std::vector<uint8_t> MakeImage(int width, int height, Pixel (*at)(int x, int y));

// Writes a straight-alpha RGBA PNG; false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Writes an RGB JPEG (the alpha of `rgba` is dropped) at the best quality;
// false on failure or where the suite cannot write JPEG files.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Starts a frame of the given output size on `background`, with the logic
// viewport, camera and near and far planes as the library sets them.
void BeginFrame(int width, int height, Pixel background = {0, 0, 0, 255});
// The library's part of that: save, viewport, default camera, clear.
void StartLibraryFrame(int width, int height);

// A matDraw for a layer translated to composition (x, y, z): the world
// matrix with y and z exchanged.
std::vector<float> TranslatedDrawMatrix(float x, float y, float z);
extern const float kIdentity[16];

// The quad geometry the library gives a width x height layer: the plane
// y = 0 of host space, x from 0 to width, z from 0 to height.
VyrProcedure3D* MakeLayerQuad(int width, int height);

// A bitmap filled from pixels through CopyPixels, as video frames arrive.
VyrBitmap* MakeFilledBitmap(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace mova::test
