// The test clip: synthetic frames whose index can be read back from their
// pixels after lossy encoding, so that a test can tell which frame a decoder
// answered. Colour bars and a square move with the index (it looks like
// video, and every frame differs); a strip along the bottom spells the index
// in binary as black and white cells.
#pragma once

#include <cstdint>
#include <string>

#include "video_writer.h"

namespace mova::ffvideo {

// Frames a clip can number (the strip's cells).
constexpr int kCounterBits = 10;
constexpr int kCounterFrames = 1 << kCounterBits;

// Frame `index` as RGBA (stride width x 4, A = 255). Sizes from 40 x 24 up.
void DrawCounterFrame(int index, int width, int height, uint8_t* rgba);

// The index a frame shows, or -1 when a cell is neither clearly black nor
// clearly white.
int ReadCounterFrame(const uint8_t* rgba, int width, int height, int stride);

// Encodes frames 0 .. frames - 1 into `path` (.mp4 or .gif).
bool WriteCounterClip(const std::string& path, int width, int height, double fps, int frames,
                      std::string& error, Mp4Codec codec = Mp4Codec::kBest);

}  // namespace mova::ffvideo
