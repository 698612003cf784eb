/*
 * Draws shrunken frames and their times into one RGBA buffer and writes that as a PNG. PlanSheet
 * fixes the geometry from the number and size of the frames, SheetFrames picks which frames of a
 * run to show, and a ContactSheet built on that layout takes them one by one through Place, which
 * finds the tile by its index. Place has Label stamp the time from a small built-in font. Nothing
 * reaches the disk before Save.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "png_file.h"

namespace mova::preview {
namespace {

constexpr int kMaxTileWidth = 320;
constexpr int kMaxColumns = 4;
constexpr int kGap = 8;
constexpr int kLabelHeight = 16;
constexpr int kFontScale = 2;
constexpr uint8_t kSheetGrey = 32;
constexpr uint8_t kLabelGrey = 200;

// 3 x 5 glyphs, one row per 3 bits, top row first.
struct Glyph {
    char c;
    uint8_t rows[5];
};
// Holds just the characters that "%.2fs" yields for an ordinary non-negative time. In a row, 4 is
// the left dot, 2 the middle and 1 the right: '1' starts with 2, the middle dot alone.
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'s', {0, 3, 6, 1, 6}},
};

const Glyph* FindGlyph(char c) {
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) return &g;
    }
    return nullptr;
}

}  // namespace

// Five frames of 640 x 360 give 4 columns and (5 + 3) / 4 = 2 rows, tiles of 320 x 180 at scale
// 0.5, and a sheet of 8 + 4 * 328 = 1320 by 8 + 2 * 204 = 416 pixels.
SheetLayout PlanSheet(int frames, int frameWidth, int frameHeight) {
    SheetLayout l;
    // Keeps nColumns at 1 or more, since the next lines divide by it.
    frames = std::max(frames, 1);
    l.nColumns = std::min(frames, kMaxColumns);
    l.nRows = (frames + l.nColumns - 1) / l.nColumns;
    double scale = std::min(1.0, static_cast<double>(kMaxTileWidth) / std::max(frameWidth, 1));
    l.nTileWidth = std::max(1, static_cast<int>(std::lround(frameWidth * scale)));
    // A very flat frame would round to no rows: 4000 x 4 scales to a height of 0.32, which is
    // raised to 1.
    l.nTileHeight = std::max(1, static_cast<int>(std::lround(frameHeight * scale)));
    l.nWidth = kGap + l.nColumns * (l.nTileWidth + kGap);
    l.nHeight = kGap + l.nRows * (l.nTileHeight + kLabelHeight + kGap);
    return l;
}

std::vector<int> SheetFrames(int tiles, int frames) {
    std::vector<int> picked;
    if (frames < 1) return picked;
    tiles = std::clamp(tiles, 1, frames);
    if (tiles == 1) return {0};
    for (int i = 0; i < tiles; ++i) {
        // With tiles clamped to frames the step is at least 1, so no two picks round to the same
        // frame. 3 tiles of 10 frames give 0, 4.5 rounded to 5, and 9.
        picked.push_back(static_cast<int>(std::lround(static_cast<double>(i) * (frames - 1) / (tiles - 1))));
    }
    return picked;
}

ContactSheet::ContactSheet(const SheetLayout& layout) : layout_(layout) {
    pixels_.assign(static_cast<size_t>(layout.nWidth) * static_cast<size_t>(layout.nHeight) * 4, kSheetGrey);
    // The fill above put the grey into the alpha bytes too; this makes the sheet opaque.
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

void ContactSheet::TileOrigin(int index, int& x, int& y) const {
    x = kGap + (index % layout_.nColumns) * (layout_.nTileWidth + kGap);
    y = kGap + (index / layout_.nColumns) * (layout_.nTileHeight + kLabelHeight + kGap);
}

// Each tile pixel is the mean of the frame pixels under it, composited over
// the sheet's grey.
void ContactSheet::Place(int index, const uint8_t* rgba, int width, int height, double seconds) {
    if (index < 0 || index >= layout_.nColumns * layout_.nRows || !rgba || width < 1 || height < 1) return;
    int ox = 0, oy = 0;
    TileOrigin(index, ox, oy);
    const int tw = layout_.nTileWidth, th = layout_.nTileHeight;
    for (int ty = 0; ty < th; ++ty) {
        // Integer bounds make neighbouring spans meet without gap or overlap when shrinking: 360
        // rows into 180 give tile row 5 the frame rows 10 and 11. The max keeps one row in the
        // span where the division would leave none.
        int y0 = ty * height / th, y1 = std::max(y0 + 1, (ty + 1) * height / th);
        for (int tx = 0; tx < tw; ++tx) {
            int x0 = tx * width / tw, x1 = std::max(x0 + 1, (tx + 1) * width / tw);
            double sum[3] = {0, 0, 0};
            int count = 0;
            for (int y = y0; y < y1 && y < height; ++y) {
                for (int x = x0; x < x1 && x < width; ++x) {
                    const uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
                    double a = p[3] / 255.0;
                    // Blending comes before averaging, so the hidden colour of a fully transparent
                    // pixel adds nothing but grey.
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a + kSheetGrey * (1 - a);
                    ++count;
                }
            }
            uint8_t* d = pixels_.data() + ((static_cast<size_t>(oy + ty)) * layout_.nWidth + ox + tx) * 4;
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::lround(sum[c] / std::max(count, 1)));
            d[3] = 255;
        }
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%.2fs", seconds);
    // Glyphs are 5 * 2 = 10 pixels high, so (16 - 10) / 2 = 3 centres them in the label strip.
    Label(ox, oy + th + (kLabelHeight - 5 * kFontScale) / 2, text);
}

void ContactSheet::Label(int x, int y, const std::string& text) {
    for (char c : text) {
        const Glyph* g = FindGlyph(c);
        for (int row = 0; g && row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (!(g->rows[row] & (4 >> col))) continue;
                for (int sy = 0; sy < kFontScale; ++sy) {
                    for (int sx = 0; sx < kFontScale; ++sx) {
                        int px = x + col * kFontScale + sx, py = y + row * kFontScale + sy;
                        // Text wider than a narrow sheet is cut at the edge, not written past the
                        // row.
                        if (px < 0 || py < 0 || px >= layout_.nWidth || py >= layout_.nHeight) continue;
                        uint8_t* d = pixels_.data() + (static_cast<size_t>(py) * layout_.nWidth + px) * 4;
                        d[0] = d[1] = d[2] = kLabelGrey;
                    }
                }
            }
        }
        // Three dots and one blank, 8 pixels in all; a character without a glyph still takes this
        // space.
        x += 4 * kFontScale;
    }
}

bool ContactSheet::Save(const std::string& path, std::string& error) const {
    return tools::WritePngFile(path, layout_.nWidth, layout_.nHeight, pixels_.data(), false, error);
}

}  // namespace mova::preview
