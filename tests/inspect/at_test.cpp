// --at: every layer at one time, drawn or not, and why not.
#include <gtest/gtest.h>

#include "evaluate_at.h"
#include "inspect_fixture.h"
#include "run_inspect.h"

namespace mova::inspect::test {
namespace {

// Checks what the inspector says about each layer at a given moment. A layer fragment is wrapped
// into a composition, written as the document, loaded by Inspect and evaluated by EvaluateAt,
// whose vecLayers holds the composition at 0 and then the layers in document order. The first test
// goes through reasons for a layer being drawn or left out; the second checks interpolated values,
// the drawing matrix and the clamping of the time.
struct AtCase {
    const char* what;
    std::string layers;
    float seconds;
    int layer;  // index in document order; 0 is the composition
    bool drawn;
    const char* says;  // part of how it is drawn, or of why not
};

const std::string kImage = "<file_name>a.png</file_name><width>8</width><height>8</height>";

std::vector<AtCase> Cases() {
    // A time text gives start and length first: "2 1 0 0" is the window 2-3 s, so 1 s falls before
    // it. Nested cases look at index 2, because the outer layer takes 1. Alpha is a percentage,
    // and the 1 % limit holds for flat layers: 0.5 leaves a flat one out, while a 3D quad counts
    // as drawn even at 0.
    return {
        {"before its window", "<layer id=\"1\">" + kImage + "<time>2 1 0 0</time></layer>\n", 1.0f, 1, false,
         "outside its time window 2-3 s"},
        {"after its window", "<layer id=\"1\">" + kImage + "<time>0 1 0 0</time></layer>\n", 1.0f, 1, false,
         "outside its time window 0-1 s"},
        {"a parent's window",
         "<layer id=\"1\"><time>0 1 0 0</time><children><layer id=\"2\">" + kImage +
             "<time>0 4 0 0</time></layer></children></layer>\n",
         2.0f, 2, false, "layer 1, which it is nested in, is outside its time window 0-1 s"},
        {"under a camera",
         "<layer id=\"1\"><camera_zoom>50</camera_zoom><children><layer id=\"2\">" + kImage +
             "<time>0 4 0 0</time></layer></children></layer>\n",
         1.0f, 2, false, "nested in camera layer 1"},
        {"flat below 1 %", "<layer id=\"1\">" + kImage + "<time>0 4 0 0</time><alpha>0.5</alpha></layer>\n",
         1.0f, 1, false, "opacity 0.5 % is below 1 %"},
        {"file missing", "<layer id=\"1\"><file_name>gone.png</file_name><time>0 4 0 0</time></layer>\n",
         1.0f, 1, false, "objects missing"},
        {"a video", "<layer id=\"1\"><is_mp4>1</is_mp4>" + kImage + "<time>0 4 0 0</time></layer>\n", 1.0f, 1,
         false, "no video frame"},
        {"drawn flat", "<layer id=\"1\">" + kImage + "<time>0 4 0 0</time><pos>10,20,0</pos></layer>\n", 1.0f,
         1, true, "bitmap at 10, 20, alpha 254"},
        {"drawn in 3D at 0 %",
         "<layer id=\"1\">" + kImage + "<time>0 4 0 0</time><is_3d>1</is_3d><alpha>0</alpha></layer>\n", 1.0f,
         1, true, "3D quad at opacity 0 %"},
        {"the camera itself", "<layer id=\"1\"><camera_zoom>50</camera_zoom></layer>\n", 1.0f, 1, false,
         "camera: never drawn"},
    };
}

TEST(InspectAt, SaysWhetherEachLayerIsDrawnAndWhyNot) {
    for (const AtCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        mova::test::WorkDir dir("inspect-at", false);
        WriteDocument(Composition(c.layers));
        Inspection inspection;
        ASSERT_TRUE(Inspect(inspection, Options()));
        AtReport at = EvaluateAt(inspection, c.seconds);
        // Stops the test before the index below could run past the end.
        ASSERT_GT(at.vecLayers.size(), static_cast<size_t>(c.layer));
        const LayerAt& layer = at.vecLayers[static_cast<size_t>(c.layer)];
        EXPECT_EQ(layer.nIndex, c.layer);
        EXPECT_EQ(layer.bDrawn, c.drawn) << layer.strHow;
        // Matches a part of the text, so the wording around it may change freely.
        EXPECT_NE(layer.strHow.find(c.says), std::string::npos) << layer.strHow;
    }
}

TEST(InspectAt, EvaluatesTracksAndClampsToTheComposition) {
    mova::test::WorkDir dir("inspect-at-values", false);
    // The position runs from 0,0,0 to 10,20,30 over two seconds; the rotation has no samples, just
    // an expression.
    WriteDocument(Composition("<layer id=\"1\">" + kImage + "<time>0 4 0 0</time><parent>0</parent>\n"
                              "<keyframes_serial category=\"pos\">\n"
                              "<frame><time>0</time><data>0,0,0</data></frame>\n"
                              "<frame><time>2</time><data>10,20,30</data></frame></keyframes_serial>\n"
                              "<keyframes_serial category=\"rotate\">\n"
                              "<expression>time*10</expression></keyframes_serial></layer>\n"));
    Inspection inspection;
    ASSERT_TRUE(Inspect(inspection, Options()));

    AtReport at = EvaluateAt(inspection, 1.0f);
    const LayerAt& layer = at.vecLayers[1];
    // One second is halfway between the samples, giving 5, 10, 15, and time*10 gives 10, which
    // lands on z.
    EXPECT_FLOAT_EQ(layer.vPosition.x, 5.0f);
    EXPECT_FLOAT_EQ(layer.vPosition.y, 10.0f);
    EXPECT_FLOAT_EQ(layer.vRotation.z, 10.0f);
    // The drawing matrix holds the world translation as x, z, y.
    EXPECT_FLOAT_EQ(layer.matDraw.at(3, 0), 5.0f);
    EXPECT_FLOAT_EQ(layer.matDraw.at(3, 1), 15.0f);
    EXPECT_FLOAT_EQ(layer.matDraw.at(3, 2), 10.0f);

    // The composition ends at 4 s, so 9 is evaluated as 4 while fAsked keeps the request. The last
    // position sample is at 2 s and its value holds from there on.
    at = EvaluateAt(inspection, 9.0f);
    EXPECT_FLOAT_EQ(at.fAsked, 9.0f);
    EXPECT_FLOAT_EQ(at.fTime, 4.0f);
    EXPECT_FLOAT_EQ(at.vecLayers[1].vPosition.x, 10.0f);

    std::string report;
    // The command line clamps in the same way and reports the time used, not the one asked for.
    EXPECT_EQ(RunOnDocument({"--at", "9", "--json"}, &report), kExitOk);
    EXPECT_NE(report.find("\"time\": 4"), std::string::npos) << report;
}

}  // namespace
}  // namespace mova::inspect::test
