/*
 * Reduces an RGBA frame to at most 256 opaque colours and one palette index per pixel.
 * QuantizeFrame first tries QuantizeExactly, which keeps the colours unchanged if there are few
 * enough, and otherwise falls back on QuantizeMedianCut. That one counts pixels in coarse colour
 * bins, splits the bins into boxes, averages each box into a palette entry and maps the pixels bin
 * by bin. Alpha is ignored throughout, and both ways sort the palette by RGB value.
 */
#include "gif_palette.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace mova {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t Rgb(const uint8_t* p) {
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
}

// Axis 0 is red, 1 green and 2 blue, shifted down by 16, 8 and 0 bits.
int Channel(uint32_t rgb, int axis) { return static_cast<int>((rgb >> (16 - 8 * axis)) & 0xFF); }

// Distinct colours of a frame, up to a limit, in a small open-addressing set.
class ColourSet {
public:
    // False once the frame has more than 256 colours.
    bool Insert(uint32_t rgb) {
        size_t slot = Find(rgb);
        if (slots_[slot] == kEmpty) {
            // Only a new colour can fail; one already in the set is still accepted when 256 are
            // held.
            if (colours_.size() == 256) return false;
            slots_[slot] = rgb;
            colours_.push_back(rgb);
        }
        return true;
    }
    // Gives the slot holding `rgb`, or the empty slot where it belongs. Linear probing ends
    // because at most 256 of the 4096 slots are ever taken. The product wraps at 32 bits, and its
    // top 12 bits are the starting slot.
    size_t Find(uint32_t rgb) const {
        size_t slot = (rgb * 2654435761u) >> (32 - kBits);
        while (slots_[slot] != kEmpty && slots_[slot] != rgb) slot = (slot + 1) & (kSize - 1);
        return slot;
    }
    std::vector<uint32_t>& colours() { return colours_; }
    std::array<uint8_t, 1u << 12>& index() { return index_; }

private:
    static constexpr int kBits = 12;
    static constexpr size_t kSize = size_t{1} << kBits;
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;   // no RGB value has the top byte set
    std::array<uint32_t, kSize> slots_ = [] {
        std::array<uint32_t, kSize> a{};
        a.fill(kEmpty);
        return a;
    }();
    // Runs parallel to slots_: the palette index of the colour in the same slot, valid once
    // QuantizeExactly has filled it in.
    std::array<uint8_t, kSize> index_{};
    std::vector<uint32_t> colours_;
};

// Works in two passes, since the indices are known only after all colours are collected and
// sorted. Giving up in the first pass leaves `out` untouched for the median cut.
bool QuantizeExactly(const uint8_t* rgba, int width, int height, int stride, PalettedImage& out) {
    ColourSet set;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            if (!set.Insert(Rgb(row + 4 * x))) return false;
        }
    }
    std::vector<uint32_t>& colours = set.colours();
    // Makes the palette depend on the set of colours alone, not on where they occur in the frame.
    // The slots stay put, so Find still works afterwards.
    std::sort(colours.begin(), colours.end());
    for (size_t i = 0; i < colours.size(); ++i) {
        out.palette[i] = kOpaque | colours[i];
        set.index()[set.Find(colours[i])] = static_cast<uint8_t>(i);
    }
    out.nColours = static_cast<int>(colours.size());
    uint8_t* dst = out.indices.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) *dst++ = set.index()[set.Find(Rgb(row + 4 * x))];
    }
    return true;
}

// Median cut over a histogram of 5 bits per channel.
struct Bin {
    uint32_t nCount = 0;
    uint64_t sum[3] = {0, 0, 0};
    // Rounds down, and needs a bin with at least one pixel, as it divides by nCount.
    int Mean(int axis) const { return static_cast<int>(sum[axis] / nCount); }
};

struct Box {
    size_t nBegin = 0;
    size_t nEnd = 0;       // bins [begin, end) of the sorted bin list
    double fError = 0;     // pixel count times the spread along `nAxis`
    int nAxis = 0;
};

constexpr int kBinBits = 5;

// Drops the low 3 bits of each channel and packs the rest into 15 bits: (200, 100, 50) becomes 25,
// 12, 6 and the key 25 * 1024 + 12 * 32 + 6 = 25990.
int BinKey(const uint8_t* p) {
    return ((p[0] >> 3) << (2 * kBinBits)) | ((p[1] >> 3) << kBinBits) | (p[2] >> 3);
}

// Needs a range that is not empty, because it divides by the pixel count. Bins count as if all
// their pixels had the bin's mean colour.
Box MakeBox(const std::vector<Bin>& bins, size_t begin, size_t end) {
    Box box{begin, end, 0, 0};
    double count = 0, sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
    for (size_t i = begin; i < end; ++i) {
        double n = bins[i].nCount;
        count += n;
        for (int a = 0; a < 3; ++a) {
            double v = bins[i].Mean(a);
            sum[a] += n * v;
            squares[a] += n * v * v;
        }
    }
    for (int a = 0; a < 3; ++a) {
        // The weighted sum of squared distances from the mean. Two single-pixel bins at 10 and 20
        // give 500 - 30 * 30 / 2 = 50, which is 25 for each.
        double spread = squares[a] - sum[a] * sum[a] / count;
        if (spread > box.fError) {
            box.fError = spread;
            box.nAxis = a;
        }
    }
    return box;
}

// Splits a box at the pixel-weighted median of its widest axis.
std::pair<Box, Box> Split(std::vector<Bin>& bins, const Box& box) {
    auto begin = bins.begin() + static_cast<std::ptrdiff_t>(box.nBegin);
    auto end = bins.begin() + static_cast<std::ptrdiff_t>(box.nEnd);
    int axis = box.nAxis;
    // Reorders only this box's own range, so the ranges of the other boxes stay valid.
    std::stable_sort(begin, end,
                     [axis](const Bin& a, const Bin& b) { return a.Mean(axis) < b.Mean(axis); });
    uint64_t total = 0;
    for (auto it = begin; it != end; ++it) total += it->nCount;
    uint64_t half = 0;
    // Both halves get at least one bin: the cut starts after the first and the loop stops before
    // the last. Counts 5, 1, 1 cut after the first bin, as 5 * 2 >= 7; counts 1, 1, 6 never reach
    // half in the loop and cut before the last.
    size_t cut = box.nBegin + 1;
    for (size_t i = box.nBegin; i + 1 < box.nEnd; ++i) {
        half += bins[i].nCount;
        cut = i + 1;
        if (half * 2 >= total) break;
    }
    return {MakeBox(bins, box.nBegin, cut), MakeBox(bins, cut, box.nEnd)};
}

// A squared distance that weights green most and blue least. Its largest value, 9 * 255 * 255 =
// 585225, fits an int easily.
int Distance(uint32_t rgb, int r, int g, int b) {
    int dr = Channel(rgb, 0) - r, dg = Channel(rgb, 1) - g, db = Channel(rgb, 2) - b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

void QuantizeMedianCut(const uint8_t* rgba, int width, int height, int stride,
                       PalettedImage& out) {
    std::vector<Bin> histogram(size_t{1} << (3 * kBinBits));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            Bin& bin = histogram[static_cast<size_t>(BinKey(row + 4 * x))];
            ++bin.nCount;
            for (int a = 0; a < 3; ++a) bin.sum[a] += row[4 * x + a];
        }
    }
    std::vector<Bin> bins;
    // Empty bins are left out, which keeps the divisions by nCount and by a box's count valid.
    for (const Bin& bin : histogram) {
        if (bin.nCount) bins.push_back(bin);
    }
    std::vector<Box> boxes{MakeBox(bins, 0, bins.size())};
    while (boxes.size() < 256) {
        auto worst = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.fError < b.fError;
        });
        // Stops early when no box has any spread left. A box of one bin cannot be split, whatever
        // error rounding may have left it.
        if (worst->fError <= 0 || worst->nEnd - worst->nBegin < 2) break;
        // The low half replaces the old box before the high half is appended, as push_back may
        // move the vector and invalidate `worst`.
        auto [low, high] = Split(bins, *worst);
        *worst = low;
        boxes.push_back(high);
    }
    std::vector<uint32_t> colours;
    for (const Box& box : boxes) {
        uint64_t count = 0, sum[3] = {0, 0, 0};
        for (size_t i = box.nBegin; i < box.nEnd; ++i) {
            count += bins[i].nCount;
            for (int a = 0; a < 3; ++a) sum[a] += bins[i].sum[a];
        }
        uint32_t rgb = 0;
        // Uses the full 8-bit sums, not the bin means, and rounds to nearest: a sum of 5 over 2
        // pixels gives (5 + 1) / 2 = 3.
        for (int a = 0; a < 3; ++a) rgb = (rgb << 8) | static_cast<uint32_t>((sum[a] + count / 2) / count);
        colours.push_back(rgb);
    }
    std::sort(colours.begin(), colours.end());
    // Different boxes can average to the same colour, so the palette may end up with fewer entries
    // than there were boxes.
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    for (size_t i = 0; i < colours.size(); ++i) out.palette[i] = kOpaque | colours[i];
    out.nColours = static_cast<int>(colours.size());

    // The pixels of a histogram bin take the entry nearest to the bin's
    // mean colour, searched for once per bin.
    std::vector<int> nearest(histogram.size(), -1);
    uint8_t* dst = out.indices.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + 4 * x;
            // -1 marks a bin not yet looked up. There are at most 32768 searches however large the
            // frame is, and the bin is never empty here because this pixel was counted in it.
            int& cached = nearest[static_cast<size_t>(BinKey(p))];
            if (cached < 0) {
                const Bin& bin = histogram[static_cast<size_t>(BinKey(p))];
                int best = 0, bestDistance = INT32_MAX;
                for (size_t i = 0; i < colours.size(); ++i) {
                    int d = Distance(colours[i], bin.Mean(0), bin.Mean(1), bin.Mean(2));
                    // On a tie the lower palette index wins.
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = static_cast<int>(i);
                    }
                }
                cached = best;
            }
            *dst++ = static_cast<uint8_t>(cached);
        }
    }
}

}  // namespace

void QuantizeFrame(const uint8_t* rgba, int width, int height, int stride, PalettedImage& out) {
    // Clears entries left from an earlier frame in the same image; those past nColours stay opaque
    // black.
    std::fill(std::begin(out.palette), std::end(out.palette), kOpaque);
    // Indices are packed without row padding, while `stride` is the distance in bytes between
    // source rows and may exceed 4 * width.
    out.indices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (width <= 0 || height <= 0) {
        out.nColours = 0;
        return;
    }
    if (!QuantizeExactly(rgba, width, height, stride, out)) {
        QuantizeMedianCut(rgba, width, height, stride, out);
    }
}

}  // namespace mova
