// A composition read from a document, linked and played through the loop:
// a layer linked under an animated parent, a wiggle, a pingpong loopOut, a
// time product and a camera, checked at chosen clock times against values
// worked out by hand (the working is in the comments).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "documents.h"
#include "layer_tree.h"
#include "recorder.h"
#include "recording_api.h"
#include "recording_session.h"
#include "session/player.h"
#include "work_dir.h"

namespace mova {
namespace {

using test::Near;

// Root 1280 x 720, ten seconds long. Walk order after linking:
// root, C, A, D, B, camera (B leaves C's children for the end of A's).
//
// C (id 3): a group at 50 % opacity; B was read under it.
// A (id 1): position samples at 0, 1 and 3 s that ping-pong over the last key
//   interval (1 to 3 s) once 3 s have passed; rotation about Z of 90 degrees
//   per second; opacity samples 100, 50, 100 at 0, 2 and 4 s.
// D (id 4): read under A, 50 % opacity.
// B (id 2): read under C, linked under A; position (10, 0, 0) wiggled on x
//   (frequency 0.375, amplitude 10) and on y (0.75, 4); 60 % opacity.
// Camera (id 5): zoom 360, eye moving from z -1000 at 0 s to -600 at 4 s,
//   point of interest (640, 360, 0).
constexpr const char* kDocument = R"(<comp id="0">
  <width>1280</width><height>720</height><time>0 10 0 0</time>
  <children>
    <layer id="3"><alpha>50</alpha>
      <children>
        <layer id="2"><setted_parent>1</setted_parent><pos>10,0,0</pos><alpha>60</alpha>
          <keyframes_serial category="pos">
            <expression>[wiggle(0.375,10)[0],wiggle(0.75,4)[1]]</expression>
          </keyframes_serial>
        </layer>
      </children>
    </layer>
    <layer id="1">
      <keyframes category="pos">
        <frame><time>0</time></frame><frame><time>1</time></frame><frame><time>3</time></frame>
      </keyframes>
      <keyframes_serial category="pos">
        <expression>loopOut(type="pingpong",numKeys=1)</expression>
        <frame><time>0</time><data>0,0,0</data></frame>
        <frame><time>1</time><data>100,40,0</data></frame>
        <frame><time>3</time><data>300,0,0</data></frame>
      </keyframes_serial>
      <keyframes_serial category="rotate"><expression>time*90</expression></keyframes_serial>
      <keyframes_serial category="alpha">
        <frame><time>0</time><data>100</data></frame>
        <frame><time>2</time><data>50</data></frame>
        <frame><time>4</time><data>100</data></frame>
      </keyframes_serial>
      <children><layer id="4"><alpha>50</alpha></layer></children>
    </layer>
    <layer id="5"><camera_zoom>360</camera_zoom><pos>640,360,-1000</pos><anchorpoint>640,360,0</anchorpoint>
      <keyframes_serial category="pos">
        <frame><time>0</time><data>640,360,-1000</data></frame>
        <frame><time>4</time><data>640,360,-600</data></frame>
      </keyframes_serial>
    </layer>
  </children>
</comp>)";

constexpr float kHalfRoot2 = 0.70710678f;

// What one frame should show. A's world matrix is RotZ(angle) . T(position)
// and B's is T(B's position) . A's world matrix, so both share A's rotation
// rows (cos, sin, 0), (-sin, cos, 0) and differ in their translation rows.
struct Moment {
    const char* what;
    uint32_t tick;        // the clock started at tick 10000
    float cos, sin;       // of A's rotation, 90 degrees per second
    Vec3 posA;            // A's translation row
    Vec3 posB;            // B's translation row: B's position . RotZ + A's position
    float opacityA;       // = D's opacity * 2
    Vec3 eye;             // composition x, z, y
};

// B's wiggle: offset = 2 * amplitude * Noise1D(frequency * t / 1.5), where
// Noise1D(x) with i = floor(x), a = x - i, s = a * a * (3 - 2a) is
// g0 + (g1 - g0) * s, g0 = +a or -a and g1 = a - 1 or 1 - a as the table
// entry P[i] or P[i + 1] is odd or even; P begins 1, 80, 79, 132.
const Moment kMoments[] = {
    // t = 0: every wiggle adds 0; A stands at its first sample, unturned.
    {"0 s", 10000, 1, 0, {0, 0, 0}, {10, 0, 0}, 100, {640, -1000, 360}},
    // t = 1: A at its second sample, turned 90 degrees.
    // B: x noise at 0.25 (a = 0.25, P[0] odd: g0 = 0.25, P[1] even: g1 = 0.75,
    // s = 0.15625) = 0.328125, offset 6.5625; y noise at 0.5 = 0.5, offset 4.
    // B's position (16.5625, 4) turned: (-4, 16.5625); plus (100, 40).
    // Opacity halfway from 100 to 50; camera z a quarter of the way to -600.
    {"1 s", 11000, 0, 1, {100, 40, 0}, {96, 56.5625f, 0}, 75, {640, -900, 360}},
    // t = 3.5, half a second past the last key: the first period after it
    // runs backwards, so the samples are read at 3 - 0.5 = 2.5 s, three
    // quarters of the way from (100, 40) to (300, 0). Turned 315 degrees.
    // B: x noise at 0.875 (g0 = 0.875, g1 = 0.125, s = 0.95703125) =
    // 0.1572265625, offset 3.14453125; y noise at 1.75 (P[1] even: g0 = -0.75,
    // P[2] odd: g1 = -0.25, s = 0.84375) = -0.328125, offset -2.625.
    // (13.14453125, -2.625) turned: (c (13.14453125 - 2.625), -c (13.14453125 + 2.625)).
    // Opacity three quarters of the way from 50 to 100.
    {"3.5 s", 13500, kHalfRoot2, -kHalfRoot2, {250, 10, 0},
     {250 + kHalfRoot2 * 10.51953125f, 10 - kHalfRoot2 * 15.76953125f, 0}, 87.5f, {640, -650, 360}},
    // t = 5.5: the second period runs forwards again: read at 1 + 0.5 = 1.5 s,
    // a quarter of the way from (100, 40) to (300, 0). Turned 495 = 135 degrees.
    // B: x noise at 1.375 (P[1] even: g0 = -0.375, P[2] odd: g1 = -0.625,
    // s = 0.31640625) = -0.4541015625, offset -9.08203125; y noise at 2.75
    // (P[2] odd: g0 = 0.75, P[3] even: g1 = 0.25, s = 0.84375) = 0.328125,
    // offset 2.625. (0.91796875, 2.625) turned: (-c (0.91796875 + 2.625),
    // c (0.91796875 - 2.625)). Opacity and camera past their last samples.
    {"5.5 s", 15500, -kHalfRoot2, kHalfRoot2, {150, 30, 0},
     {150 - kHalfRoot2 * 3.54296875f, 30 - kHalfRoot2 * 1.70703125f, 0}, 100, {640, -600, 360}},
    // t = 12 is held at the duration, 10: seven seconds past the last key,
    // the fourth period (odd, forwards) reads at 1 + 1 = 2 s. Turned 900 = 180
    // degrees. B: x noise at 2.5 (g0 = 0.5, g1 = 0.5) = 0.5, offset 10; y
    // noise at 5, a whole number, 0. (20, 0) turned: (-20, 0); plus (200, 20).
    {"held at 10 s", 22000, -1, 0, {200, 20, 0}, {180, 20, 0}, 100, {640, -600, 360}},
};

::testing::AssertionResult NearWorld(const Matrix4& m, float cos, float sin, const Vec3& translation) {
    const float expected[16] = {cos, sin, 0, 0, -sin, cos, 0, 0, 0, 0, 1, 0,
                                translation.x, translation.y, translation.z, 1};
    for (int i = 0; i < 16; ++i) {
        float tolerance = i < 12 ? 1e-5f : 2e-3f;
        if (!(std::fabs(m.m[i] - expected[i]) <= tolerance)) {
            std::ostringstream out;
            out.precision(9);
            out << "element " << i << " is " << m.m[i] << ", expected " << expected[i];
            return ::testing::AssertionFailure() << out.str();
        }
    }
    return ::testing::AssertionSuccess();
}

class AnimationIntegration : public test::RecordingSession {
protected:
    Node* ById(int32_t id) const { return s.mapIds.count(id) ? s.mapIds.at(id) : nullptr; }

    test::WorkDir dir{"animation-integration"};
};

TEST_F(AnimationIntegration, PlaysTheDocumentAsWorkedOutByHand) {
    test::WriteFile("intro.xml", kDocument);
    MovaPlayFile(s, "intro.xml");
    RecSetTime(10000);
    ASSERT_TRUE(MovaMainLoop(s));   // loads, links, starts the clock at 0 s
    Node *a = ById(1), *b = ById(2), *c = ById(3), *d = ById(4), *camera = ById(5);
    ASSERT_TRUE(a && b && c && d && camera);
    ASSERT_EQ(a->vecChildren, (std::vector<Node*>{d, b}));
    ASSERT_TRUE(c->vecChildren.empty());

    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.what);
        RecSetTime(m.tick);
        ASSERT_TRUE(MovaMainLoop(s));
        EXPECT_TRUE(NearWorld(FrameOf(*a).matWorld, m.cos, m.sin, m.posA));
        EXPECT_TRUE(NearWorld(FrameOf(*b).matWorld, m.cos, m.sin, m.posB));
        // The drawing matrix carries the position as (x, z, y).
        const Matrix4& drawB = FrameOf(*b).matDraw;
        EXPECT_TRUE(Near({drawB.at(3, 0), drawB.at(3, 1), drawB.at(3, 2)},
                         {m.posB.x, m.posB.z, m.posB.y}, 2e-3f));
        // Opacity multiplies down the document's nesting: D under A, B under
        // C (50 % of its own 60 %) wherever its link puts it.
        EXPECT_FLOAT_EQ(FrameOf(*a).fOpacity, m.opacityA);
        EXPECT_FLOAT_EQ(FrameOf(*d).fOpacity, m.opacityA / 2);
        EXPECT_FLOAT_EQ(FrameOf(*b).fOpacity, 30);
        // Zoom 360 is half the height: 2 atan2(360, 360) in degrees, just
        // under 90 as the radians-to-degrees factor lies below 180 / pi.
        EXPECT_EQ(s.camera.nCameraType, 1);
        EXPECT_EQ(s.camera.fCameraFov, 89.99999237f);
        EXPECT_TRUE(Near(s.camera.vCameraEye, m.eye));
        EXPECT_TRUE(Near(s.camera.vCameraTarget, {640, 0, 360}));
    }
    EXPECT_TRUE(MovaIsPlayFinished(s));

    // The render call hands the camera to the host in its own axis order.
    RecClearCalls();
    MovaMainRender(s);
    std::vector<std::string> calls = test::RecordedCalls();
    auto has = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(has("Vyr_GameCameraSetFov(89.9999924)"));
    EXPECT_TRUE(has("Vyr_GameCameraSet(640, 360, -600, 1)"));
    EXPECT_TRUE(has("Vyr_GameCameraSet(640, 360, 0, 2)"));
}

}  // namespace
}  // namespace mova
