// A contact sheet: evenly spaced frames of a composition in a grid, each
// with its time written under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mova::preview {

struct SheetLayout {
    int nColumns = 0;
    int nRows = 0;
    int nTileWidth = 0;
    int nTileHeight = 0;
    int nWidth = 0;
    int nHeight = 0;
};

// Tiles at most 320 pixels wide (never enlarged), four to a row.
SheetLayout PlanSheet(int frames, int frameWidth, int frameHeight);

// Which of a render's `frames` frames go on a sheet of `tiles`: evenly
// spaced, the first and the last included, none twice.
std::vector<int> SheetFrames(int tiles, int frames);

class ContactSheet {
public:
    explicit ContactSheet(const SheetLayout& layout);

    // Shrinks a frame (straight-alpha RGBA, rows top first) into tile
    // `index`, over the sheet's grey, and writes `seconds` under it.
    void Place(int index, const uint8_t* rgba, int width, int height, double seconds);
    bool Save(const std::string& path, std::string& error) const;

    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    const SheetLayout& Layout() const { return layout_; }
    // Top-left pixel of tile `index`.
    void TileOrigin(int index, int& x, int& y) const;

private:
    void Label(int x, int y, const std::string& text);
    SheetLayout layout_;
    std::vector<uint8_t> pixels_;
};

}  // namespace mova::preview
