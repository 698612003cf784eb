// Bitmaps as the library draws flat layers: unrotated, unscaled, top-left at
// the given pixel, alpha scaled, blended by Direct3D 9 codes.
#include <gtest/gtest.h>

#include <filesystem>

#include "host_test_support.h"

namespace mova::test {
namespace {

namespace fs = std::filesystem;

// Gives each pixel of a 4 x 3 image its own colour, red 10, 70, 130, 190 across and green 20, 100,
// 180 down, so a shifted, mirrored or flipped picture cannot pass. Larger images do not fit: at y
// = 3 green would be 260, beyond a byte.
Pixel Pattern(int x, int y) { return {60 * x + 10, 80 * y + 20, 200, 255}; }

// Draws `bitmap` as the library does: (x, y, 0, 0, 0, alpha, 0, src, dst,
// null, 1, 0.5, 0.5).
void DrawAsLibrary(VyrBitmap* bitmap, int x, int y, int alpha, int src = 5, int dst = 6) {
    bitmap->Draw(x, y, 0, 0, 0, alpha, 0, src, dst, nullptr, 1.0f, 0.5f, 0.5f);
}

// The channels are narrowed to bytes, so they must lie in 0 to 255. The caller releases the
// bitmap, and checks it for null first.
VyrBitmap* SolidBitmap(int width, int height, Pixel colour) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(colour.r);
        rgba[i + 1] = static_cast<uint8_t>(colour.g);
        rgba[i + 2] = static_cast<uint8_t>(colour.b);
        rgba[i + 3] = static_cast<uint8_t>(colour.a);
    }
    return MakeFilledBitmap(width, height, rgba);
}

// Every pixel of a window around the drawn rectangle: the image inside it,
// the background outside.
void ExpectImageAt(const Frame& f, int left, int top, int width, int height, Pixel background) {
    // The window reaches two pixels beyond the rectangle on each side, so an image drawn too large
    // or one pixel off is noticed as well.
    for (int y = top - 2; y < top + height + 2; ++y) {
        for (int x = left - 2; x < left + width + 2; ++x) {
            // Positions outside the output have no pixel to read. For an image at (-2, -1) the
            // first one compared is (0, 0), which must show Pattern(2, 1), that is (130, 100,
            // 200).
            if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
            bool inside = x >= left && x < left + width && y >= top && y < top + height;
            Pixel want = inside ? Pattern(x - left, y - top) : background;
            // A failed ASSERT returns from this helper only, so the calling test goes on to its
            // next step and still releases its bitmap.
            ASSERT_TRUE(Near(f.At(x, y), want, 1))
                << "pixel (" << x << ", " << y << ") is " << Text(f.At(x, y)) << ", want " << Text(want);
        }
    }
}

TEST(BitmapDraw, ImageFilePutsItsTopLeftCornerAtThePixel) {
    fs::path dir = fs::temp_directory_path() / UniqueName("mova_host_");
    fs::create_directories(dir / "layers");
    ASSERT_TRUE(WritePng((dir / "layers" / "pattern.png").string(), 4, 3, MakeImage(4, 3, Pattern)));

    // The library names files with Windows separators.
    VyrBitmap* bitmap = Vyr_MyBitmapCreate((dir.string() + "/layers\\pattern.png").c_str());
    ASSERT_NE(bitmap, nullptr) << HostFileErrors();
    EXPECT_EQ(bitmap->Width(), 4);
    EXPECT_EQ(bitmap->Height(), 3);

    const Pixel black{0, 0, 0, 255};
    BeginFrame(64, 48);
    DrawAsLibrary(bitmap, 10, 7, 255);
    ExpectImageAt(ReadFrame(), 10, 7, 4, 3, black);

    // Partly off the viewport: clipped, not moved.
    BeginFrame(64, 48);
    DrawAsLibrary(bitmap, -2, -1, 255);
    ExpectImageAt(ReadFrame(), -2, -1, 4, 3, black);

    bitmap->Release();
    fs::remove_all(dir);
}

TEST(BitmapDraw, JpegFilesAreOpaqueImages) {
    if (!HostWritesJpeg()) GTEST_SKIP() << "this suite cannot write JPEG files";
    fs::path file = fs::temp_directory_path() / (UniqueName("mova_host_") + ".jpg");
    // Flat halves, so that compression keeps the colours: orange left, blue right.
    std::vector<uint8_t> rgba = MakeImage(16, 8, [](int x, int) {
        // The alpha given here is 0 on purpose: JPEG stores none, and the loaded image must come
        // out opaque. If the zero got through, the draw below would leave the background showing.
        return x < 8 ? Pixel{240, 140, 20, 0} : Pixel{20, 60, 200, 0};
    });
    ASSERT_TRUE(WriteJpeg(file.string(), 16, 8, rgba));
    // Both ways of loading an image must accept the JPEG, but only the bitmap's pixels are
    // compared.
    VyrTexture* texture = Vyr_Texture3DCreate(file.string().c_str());
    VyrBitmap* bitmap = Vyr_MyBitmapCreate(file.string().c_str());
    ASSERT_NE(bitmap, nullptr) << HostFileErrors();
    ASSERT_NE(texture, nullptr) << HostFileErrors();
    EXPECT_EQ(bitmap->Width(), 16);
    BeginFrame(64, 48);
    DrawAsLibrary(bitmap, 0, 0, 255);
    Frame f = ReadFrame();
    // The samples at x = 2 and x = 13 keep clear of the edge at x = 8, where compression mixes the
    // two colours.
    EXPECT_TRUE(Near(f.At(2, 4), {240, 140, 20, 255}, JpegTolerance())) << Text(f.At(2, 4));
    EXPECT_TRUE(Near(f.At(13, 4), {20, 60, 200, 255}, JpegTolerance())) << Text(f.At(13, 4));
    texture->Release();
    bitmap->Release();
    fs::remove(file);
}

TEST(BitmapDraw, AlphaScalesTheImagesOwnAlpha) {
    struct Case {
        int imageAlpha;
        int drawAlpha;
    };
    // The pairs cover an opaque image nearly full, half and fully faded, then a half-transparent
    // image drawn unfaded and faded, where the two alphas must multiply.
    const Case cases[] = {{255, 254}, {255, 127}, {255, 0}, {128, 255}, {128, 127}};
    for (const Case& c : cases) {
        VyrBitmap* red = SolidBitmap(8, 8, {255, 0, 0, c.imageAlpha});
        ASSERT_NE(red, nullptr);
        BeginFrame(64, 48, {0, 0, 255, 255});
        DrawAsLibrary(red, 20, 20, c.drawAlpha);
        // The two alphas multiply into one weight. For image alpha 128 and draw alpha 127, k is
        // about 0.25, so red is 64 and the blue background keeps 191.
        double k = c.imageAlpha / 255.0 * c.drawAlpha / 255.0;
        Pixel want{static_cast<int>(255 * k + 0.5), 0, static_cast<int>(255 * (1 - k) + 0.5), 255};
        Pixel got = ReadFrame().At(23, 23);
        EXPECT_TRUE(Near(got, want)) << "image alpha " << c.imageAlpha << ", draw alpha " << c.drawAlpha
                                     << ": " << Text(got) << ", want " << Text(want);
        red->Release();
    }
}

TEST(BitmapDraw, BlendCodesAreDirect3DFactors) {
    // Source (200, 50, 0) at half alpha over (100, 100, 100).
    const double a = 127 / 255.0;
    struct Case {
        int src, dst;
        double r, g, b;
        const char* what;
    };
    // The codes are D3DBLEND values: 1 is zero, 2 one, 5 source alpha, 6 inverse source alpha, 9
    // destination colour. In the first row red is 200 * 0.498 + 100 * 0.502, about 150. "copy"
    // expects the full 200 because a source factor of one ignores the alpha, and the clamped sum
    // turns 100 + 200 into 255.
    const Case cases[] = {
        {5, 6, 200 * a + 100 * (1 - a), 50 * a + 100 * (1 - a), 100 * (1 - a), "over"},
        {5, 2, 100 + 200 * a, 100 + 50 * a, 100, "additive"},
        {2, 1, 200, 50, 0, "copy"},
        {1, 2, 100, 100, 100, "keep"},
        {9, 1, 200 * 100 / 255.0, 50 * 100 / 255.0, 0, "multiply"},
        {2, 2, 255, 150, 100, "sum, clamped"},
        {99, 0, 200 * a + 100 * (1 - a), 50 * a + 100 * (1 - a), 100 * (1 - a), "unknown codes: over"},
    };
    for (const Case& c : cases) {
        VyrBitmap* bitmap = SolidBitmap(8, 8, {200, 50, 0, 255});
        ASSERT_NE(bitmap, nullptr);
        BeginFrame(64, 48, {100, 100, 100, 255});
        DrawAsLibrary(bitmap, 4, 4, 127, c.src, c.dst);
        // Alpha is wanted at 255 in all cases, even for "copy" with a draw alpha of 127: the
        // colour factors must not make an opaque output transparent.
        Pixel want{static_cast<int>(c.r + 0.5), static_cast<int>(c.g + 0.5), static_cast<int>(c.b + 0.5), 255};
        Pixel got = ReadFrame().At(8, 8);
        EXPECT_TRUE(Near(got, want)) << c.what << " (" << c.src << ", " << c.dst << "): " << Text(got)
                                     << ", want " << Text(want);
        bitmap->Release();
    }
}

TEST(BitmapDraw, TransparentBackgroundKeepsCoverageInAlpha) {
    VyrBitmap* red = SolidBitmap(8, 8, {255, 0, 0, 255});
    VyrBitmap* green = SolidBitmap(8, 8, {0, 255, 0, 255});
    BeginFrame(64, 48, {0, 0, 0, 0});
    DrawAsLibrary(red, 10, 10, 128);
    // Green starts four pixels right of red, so x = 14 to 17 is covered by both. The samples below
    // take red alone at x = 11, the overlap at x = 15 and bare background at x = 40.
    DrawAsLibrary(green, 14, 10, 128);
    Frame f = ReadFrame();
    // The frame is read back with straight alpha: red stays 255 at alpha 128 instead of being
    // scaled down to 128.
    EXPECT_TRUE(Near(f.At(11, 11), {255, 0, 0, 128})) << Text(f.At(11, 11));
    // Green at half over red at half: premultiplied (64, 128, 0) over 75 %.
    EXPECT_TRUE(Near(f.At(15, 11), {85, 170, 0, 192})) << Text(f.At(15, 11));
    EXPECT_TRUE(Near(f.At(40, 40), {0, 0, 0, 0})) << Text(f.At(40, 40));
    red->Release();
    green->Release();
}

TEST(BitmapDraw, CopiedPixelsLandTopRowFirstAndAreClippedToTheBitmap) {
    VyrBitmap* bitmap = Vyr_MyBitmapCreateEmpty(4, 3);
    ASSERT_NE(bitmap, nullptr);
    BeginFrame(64, 48);
    DrawAsLibrary(bitmap, 5, 5, 255);
    EXPECT_TRUE(Near(ReadFrame().At(6, 6), {0, 0, 0, 255})) << "an empty bitmap is transparent";

    std::vector<uint8_t> pattern = MakeImage(4, 3, Pattern);
    bitmap->CopyPixels(0, 0, 4, 3, pattern.data());
    BeginFrame(64, 48);
    DrawAsLibrary(bitmap, 5, 5, 255);
    ExpectImageAt(ReadFrame(), 5, 5, 4, 3, {0, 0, 0, 255});

    // A block hanging over the right and bottom edges changes only (3, 2).
    std::vector<uint8_t> white(2 * 2 * 4, 255);
    bitmap->CopyPixels(3, 2, 2, 2, white.data());
    // This block covers -8 to -7 on both axes and misses the bitmap altogether, so it must change
    // nothing.
    bitmap->CopyPixels(-8, -8, 2, 2, white.data());
    BeginFrame(64, 48);
    DrawAsLibrary(bitmap, 5, 5, 255);
    Frame f = ReadFrame();
    // Bitmap pixel (3, 2) lands at (8, 7) because the bitmap is drawn at (5, 5). Its left
    // neighbour and the top-left corner must still hold the pattern.
    EXPECT_TRUE(Near(f.At(8, 7), {255, 255, 255, 255})) << Text(f.At(8, 7));
    EXPECT_TRUE(Near(f.At(7, 7), Pattern(2, 2))) << Text(f.At(7, 7));
    EXPECT_TRUE(Near(f.At(5, 5), Pattern(0, 0))) << Text(f.At(5, 5));

    // The bitmap's texture belongs to it: releasing the texture alone is harmless.
    bitmap->GetTexture()->Release();
    bitmap->Release();
}

}  // namespace
}  // namespace mova::test
