/*
 * Draws numbered test frames, reads the number back from their pixels, and encodes a run of them
 * into a clip. Drawing and reading share no state, only the strip's top row and the cell layout,
 * so a change to either must be made on both sides. The clip writer draws each frame into one
 * reused buffer and hands it to the video writer in index order.
 */
#include "counter_clip.h"

#include <vector>

namespace mova::ffvideo {
namespace {

struct Colour {
    uint8_t r, g, b;
};

// Bars in the order of the usual test chart, a little inside full range.
constexpr Colour kBars[] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                            {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {40, 40, 40}};
constexpr int kBarCount = sizeof(kBars) / sizeof(kBars[0]);

// Rounds down: height 96 puts the strip at row 64, leaving 32 rows for the cells.
int StripTop(int height) { return height * 2 / 3; }

void Put(uint8_t* rgba, int width, int x, int y, Colour c) {
    uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
}

// Cell 0 holds the highest bit, so index 5 lights cells 7 and 9 of the ten.
bool BitOf(int index, int cell) { return (index >> (kCounterBits - 1 - cell)) & 1; }

}  // namespace

void DrawCounterFrame(int index, int width, int height, uint8_t* rgba) {
    int strip = StripTop(height);
    int square = height / 6;
    int squareX = (index * 3) % width;
    for (int y = 0; y < strip; ++y) {
        for (int x = 0; x < width; ++x) {
            // The bars move left two pixels a frame and wrap: at width 160, x 150 in frame 10
            // becomes 10 and falls in bar 0.
            int bar = ((x + index * 2) % width) * kBarCount / width;
            bool inSquare = y >= square && y < 2 * square && x >= squareX && x < squareX + square;
            Put(rgba, width, x, y, inSquare ? Colour{255, 128, 0} : kBars[bar]);
        }
    }
    for (int y = strip; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool on = BitOf(index, x * kCounterBits / width);
            Put(rgba, width, x, y, on ? Colour{255, 255, 255} : Colour{0, 0, 0});
        }
    }
}

// Reads the middle half of each cell, away from the edges that lossy coding
// smears.
int ReadCounterFrame(const uint8_t* rgba, int width, int height, int stride) {
    int strip = StripTop(height);
    int y0 = strip + (height - strip) / 4;
    int y1 = height - (height - strip) / 4;
    int index = 0;
    for (int cell = 0; cell < kCounterBits; ++cell) {
        int x0 = cell * width / kCounterBits;
        int x1 = (cell + 1) * width / kCounterBits;
        // At width 160, cell 1 spans 16 to 32 and is sampled from 20 up to 28. The inset also
        // absorbs the rounding between these bounds and the drawn ones when the width is no
        // multiple of ten.
        int quarter = (x1 - x0) / 4;
        long sum = 0, count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0 + quarter; x < x1 - quarter; ++x) {
                const uint8_t* p = rgba + static_cast<size_t>(y) * stride + x * 4;
                sum += p[0] + p[1] + p[2];
                count += 3;
            }
        }
        // Frames too small to give every cell a sample end here, before the division.
        if (count == 0) return -1;
        long mean = sum / count;
        // Means up to 64 count as black and from 192 as white; one doubtful cell rejects the whole
        // frame.
        if (mean > 64 && mean < 192) return -1;
        index = (index << 1) | (mean >= 192 ? 1 : 0);
    }
    return index;
}

bool WriteCounterClip(const std::string& path, int width, int height, double fps, int frames,
                      std::string& error, Mp4Codec codec) {
    // Index 1024 would need an eleventh bit and read back as 0, hence the upper limit on frames.
    if (frames < 1 || frames > kCounterFrames || width < 40 || height < 24) {
        error = "a counter clip has 1 to 1024 frames of at least 40 x 24";
        return false;
    }
    VideoWriterPtr writer = OpenVideoWriter(path, width, height, fps, error, codec);
    if (!writer) return false;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < frames; ++i) {
        DrawCounterFrame(i, width, height, rgba.data());
        if (!WriteFrame(*writer, rgba.data(), width * 4, error)) return false;
    }
    return CloseVideoWriter(*writer, error);
}

}  // namespace mova::ffvideo
