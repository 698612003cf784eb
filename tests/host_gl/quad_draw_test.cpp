// Quads as the library draws 3D layers: the layer's geometry through the two
// matrices and the camera, the texture times the colour factors.
#include <gtest/gtest.h>

#include <cmath>

#include "host_test_support.h"

namespace mova::test {
namespace {

// Draws textured quads into a 64 x 48 frame and compares the pixels read back with positions and
// colours worked out by hand. Each test builds its layers, opens a frame with BeginFrame, changes
// camera or planes if it needs to, draws, and reads the frame. That order matters, because
// BeginFrame puts the default camera, field of view and planes back. At distance kZ one unit
// covers one pixel, and the expected numbers follow from that.
constexpr int kW = 64;
constexpr int kH = 48;
// The default camera's distance for a 64 pixel wide viewport.
constexpr float kZ = kW * 50.0f / 36.0f;

// Stays within a byte over the whole frame: 63 * 4 = 252 and 47 * 5 = 235. Neighbouring pixels
// differ by 4 or 5, more than the default tolerance of 2, so an image off by a single pixel fails.
Pixel Pattern(int x, int y) { return {x * 4, y * 5, 128, 255}; }
Pixel White(int, int) { return {255, 255, 255, 255}; }

// A bitmap and the quad that shows its texture, both released with the layer. Either pointer may
// be null if its creation failed, and Draw does not check them.
struct Layer {
    VyrBitmap* bitmap = nullptr;   // owns the texture, as for a video layer in 3D
    VyrProcedure3D* quad = nullptr;

    Layer(int width, int height, Pixel (*at)(int, int)) {
        bitmap = MakeFilledBitmap(width, height, MakeImage(width, height, at));
        quad = MakeLayerQuad(width, height);
        if (quad && bitmap) quad->SetTexture(bitmap->GetTexture());
    }
    ~Layer() {
        // The quad goes first, while the texture it refers to still exists in the bitmap.
        if (quad) quad->Release();
        if (bitmap) bitmap->Release();
    }
    // As the library issues a 3D record: texture, factors, then the draw.
    void Draw(const std::vector<float>& matDraw, float opacity = 1.0f, int src = 5, int dst = 6) {
        quad->SetTexture(bitmap->GetTexture());
        quad->SetColorFactors(opacity, 1.0f, 1.0f, 1.0f);
        quad->Draw(kIdentity, matDraw.data(), src, dst);
    }
};

// Call it after BeginFrame, which would otherwise reset type, field of view, eye and target to the
// default camera.
void SetLookAtCamera(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                     float fovDegrees) {
    Vyr_GameCameraSetType(1);
    Vyr_GameCameraSetFov(fovDegrees);
    Vyr_GameCameraSet(eyeX, eyeY, eyeZ, 1);
    Vyr_GameCameraSet(targetX, targetY, targetZ, 2);
}

// Checks every pixel of the frame against `want(x, y)`.
void ExpectFrame(const Frame& f, Pixel (*want)(int, int, void*), void* context, int tolerance = 2) {
    int bad = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            Pixel w = want(x, y, context);
            // bad counts every wrong pixel, but only the first five are printed, so a wholly wrong
            // frame does not flood the log with 3072 messages.
            if (!Near(f.At(x, y), w, tolerance) && bad++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Text(f.At(x, y)) << ", want "
                              << Text(w);
            }
        }
    }
    EXPECT_EQ(bad, 0) << "pixels off";
}

// The pattern as seen with the view moved right by the shift. With 10, column 0 shows pattern
// column 10 (red 40), and columns 54 to 63 look past the layer at the opaque black background.
Pixel PatternShifted(int x, int y, void* shift) {
    int dx = *static_cast<int*>(shift);
    if (x + dx < 0 || x + dx >= kW) return {0, 0, 0, 255};
    return Pattern(x + dx, y);
}

TEST(QuadDraw, DefaultCameraShowsThePlaneZeroAtOnePixelPerUnit) {
    Layer layer(kW, kH, Pattern);
    ASSERT_NE(layer.quad, nullptr);
    BeginFrame(kW, kH);
    layer.Draw(TranslatedDrawMatrix(0, 0, 0));
    int noShift = 0;
    ExpectFrame(ReadFrame(), PatternShifted, &noShift);
}

TEST(QuadDraw, DefaultCameraPlacesAndForeshortensLayers) {
    Layer layer(16, 8, White);
    Layer full(kW, kH, White);
    Layer small(8, 6, White);
    struct Case {
        Layer* layer;
        float x, y, z;
        int left, top, right, bottom;   // covered pixels, inclusive
        const char* what;
    };
    // Size scales with kZ / (kZ + z) about the centre (32, 24). At z = kZ the 64 x 48 layer
    // becomes 32 x 24, covering 16 to 47 and 12 to 35. At z = -0.75 kZ the scale is 4: the small
    // layer's left edge lands at 32 + (28 - 32) * 4 = 16 and its right edge at 32 + (36 - 32) * 4
    // = 48, so the last covered column is 47.
    const Case cases[] = {
        {&layer, 10, 5, 0, 10, 5, 25, 12, "moved by (10, 5) in the plane z = 0"},
        {&full, 0, 0, kZ, 16, 12, 47, 35, "twice as far: half the size about the centre"},
        {&small, 28, 21, -0.75f * kZ, 16, 12, 47, 35, "four times nearer: four times the size"},
    };
    for (const Case& c : cases) {
        BeginFrame(kW, kH);
        c.layer->Draw(TranslatedDrawMatrix(c.x, c.y, c.z));
        Frame f = ReadFrame();
        const Pixel white{255, 255, 255, 255}, black{0, 0, 0, 255};
        struct Probe {
            int x, y;
            bool inside;
        };
        // Two opposite corners must be covered and the pixel just beyond each of the four sides
        // must not, which fixes every edge to the pixel.
        const Probe probes[] = {{c.left, c.top, true},        {c.right, c.bottom, true},
                                {c.left - 1, c.top, false},   {c.right + 1, c.bottom, false},
                                {c.left, c.top - 1, false},   {c.right, c.bottom + 1, false}};
        for (const Probe& p : probes) {
            EXPECT_TRUE(Near(f.At(p.x, p.y), p.inside ? white : black))
                << c.what << ": pixel (" << p.x << ", " << p.y << ") is " << Text(f.At(p.x, p.y));
        }
    }
}

TEST(QuadDraw, LookAtCameraFromTheDefaultPlaceMatchesTheDefaultCamera) {
    Layer layer(kW, kH, Pattern);
    // The vertical angle that spans 48 units at distance kZ: 2 * atan(24 / 88.9), about 30.2
    // degrees.
    const float fov = static_cast<float>(2.0 * std::atan(kH / (2.0 * kZ)) * 180.0 / kPi);
    for (int shift : {0, 10}) {
        BeginFrame(kW, kH);
        float cx = kW / 2.0f + static_cast<float>(shift);
        // Eye and target move together, so the view slides sideways without turning and the
        // picture shifts by whole pixels.
        SetLookAtCamera(cx, kH / 2.0f, -kZ, cx, kH / 2.0f, 0, fov);
        layer.Draw(TranslatedDrawMatrix(0, 0, 0));
        ExpectFrame(ReadFrame(), PatternShifted, &shift);
    }
}

TEST(QuadDraw, NearAndFarPlanesAreTheOnesSet) {
    Layer layer(kW, kH, White);
    struct Case {
        float nearPlane, farPlane;
        bool shown;
    };
    // The plane z = 0 is kZ (about 89) in front of the default camera.
    const Case cases[] = {{1, 80000, true}, {1, 80, false}, {100, 80000, false}, {80, 100, true}};
    for (const Case& c : cases) {
        BeginFrame(kW, kH);
        // Has to follow BeginFrame, which sets the planes to 1 and 80000.
        Vyr_GameCameraSetNearFarPlane(c.nearPlane, c.farPlane);
        layer.Draw(TranslatedDrawMatrix(0, 0, 0));
        Pixel got = ReadFrame().At(kW / 2, kH / 2);
        Pixel want = c.shown ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255};
        EXPECT_TRUE(Near(got, want)) << "near " << c.nearPlane << ", far " << c.farPlane << ": " << Text(got);
    }
}

TEST(QuadDraw, ColourFactorsMultiplyTheTexture) {
    Layer layer(kW, kH, White);
    struct Case {
        float a, r, g, b;
        int src, dst;
        Pixel background, want;
    };
    // Half opacity over black gives 0.5 * 255 = 127.5, wanted as 128, while the frame's own alpha
    // stays 255. In the last case the background is added in full: 0.25 * 255 + 40 = 103.75,
    // wanted as 104; weighted by 0.75 it would come to about 94.
    const Case cases[] = {
        {0.5f, 1, 1, 1, 5, 6, {0, 0, 0, 255}, {128, 128, 128, 255}},
        {1.0f, 1, 0, 0.5f, 5, 6, {0, 0, 0, 255}, {255, 0, 128, 255}},
        {0.0f, 1, 1, 1, 5, 6, {40, 40, 40, 255}, {40, 40, 40, 255}},
        {0.25f, 1, 1, 1, 5, 2, {40, 40, 40, 255}, {104, 104, 104, 255}},
    };
    for (const Case& c : cases) {
        BeginFrame(kW, kH, c.background);
        layer.quad->SetTexture(layer.bitmap->GetTexture());
        layer.quad->SetColorFactors(c.a, c.r, c.g, c.b);
        // The temporary matrix lives until the end of this statement, so its data stays valid for
        // the call.
        layer.quad->Draw(kIdentity, TranslatedDrawMatrix(0, 0, 0).data(), c.src, c.dst);
        Pixel got = ReadFrame().At(20, 20);
        EXPECT_TRUE(Near(got, c.want)) << "factors (" << c.a << ", " << c.r << ", " << c.g << ", " << c.b
                                       << "): " << Text(got) << ", want " << Text(c.want);
    }
}

TEST(QuadDraw, ReleasedOrMissingTextureDrawsNothing) {
    VyrProcedure3D* quad = MakeLayerQuad(kW, kH);
    ASSERT_NE(quad, nullptr);
    BeginFrame(kW, kH);
    quad->Draw(kIdentity, kIdentity, 5, 6);   // no texture yet
    VyrBitmap* bitmap = MakeFilledBitmap(kW, kH, MakeImage(kW, kH, White));
    quad->SetTexture(bitmap->GetTexture());
    // Takes away the texture the bitmap owns while the quad is still set to it; the next draw must
    // leave the frame alone.
    bitmap->Release();
    quad->SetColorFactors(1, 1, 1, 1);
    quad->Draw(kIdentity, kIdentity, 5, 6);
    // Nothing clears the frame between the two draws, so this one read covers both.
    EXPECT_TRUE(Near(ReadFrame().At(20, 20), {0, 0, 0, 255}));
    quad->Release();
}

}  // namespace
}  // namespace mova::test
