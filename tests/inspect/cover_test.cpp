// Layers an opaque image drawn above them hides, on the flat example as an
// exporter that lists its background first would write it; and the examples
// as they are, which the inspector finds clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "inspect_fixture.h"
#include "run_inspect.h"

namespace mova::inspect::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(MOVA_SOURCE_DIR) / "examples";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The flat example with its last layer ("Background") moved to the front of
// the composition's children, and its alpha set.
std::string BackgroundFirst(const std::string& alpha) {
    std::string xml = ReadText(kExamples / "flat" / "flat.xml");
    const size_t begin = xml.find("    <layer id=\"1\">");
    const size_t end = xml.find("</layer>", begin) + std::string("</layer>\n").size();
    std::string background = xml.substr(begin, end - begin);
    xml.erase(begin, end - begin);
    const size_t alphaAt = background.find("<alpha>100</alpha>");
    background.replace(alphaAt, std::string("<alpha>100</alpha>").size(), "<alpha>" + alpha + "</alpha>");
    xml.insert(xml.find("  <children>\n") + std::string("  <children>\n").size(), background);
    return xml;
}

void WriteFlatVariant(const std::string& xml) {
    fs::copy(kExamples / "flat" / "flat", "doc", fs::copy_options::recursive);
    mova::test::WriteFile("doc.xml", xml);
}

TEST(InspectCover, AnOpaqueBackgroundListedFirstHidesEveryLayerAfterIt) {
#ifndef MOVA_INSPECT_READS_PIXELS
    GTEST_SKIP() << "this build does not read an image's pixels, so an RGBA background's opacity is unknown";
#endif
    mova::test::WorkDir dir("inspect-cover", false);
    const std::string xml = BackgroundFirst("100");
    WriteFlatVariant(xml);
    Inspection inspection;
    ASSERT_TRUE(Inspect(inspection, Options()));
    std::vector<Finding> hidden = Of(inspection.vecFindings, "hidden-below");
    // Sparkle, Glow, Badge, Label and Panel: each at its own line.
    ASSERT_EQ(hidden.size(), 5u);
    for (const char* name : {"Sparkle", "Glow", "Badge", "Label", "Panel"}) {
        const long line = LineOf(xml, std::string("<name>") + name) - 2;  // its <layer> element
        bool found = false;
        for (const Finding& f : hidden) found = found || f.nLine == line;
        EXPECT_TRUE(found) << name << " not reported at line " << line;
    }
    EXPECT_NE(hidden[0].strReason.find("layer 1 \"Background\""), std::string::npos) << hidden[0].strReason;

    // The layers table shows it drawn last, above the rest.
    std::string report;
    RunOnDocument({}, &report);
    EXPECT_NE(report.find("DRAWN"), std::string::npos);
}

TEST(InspectCover, WhatShowsThroughIsNotReported) {
    // At 99 % the background lets the others through; the flat example draws
    // its background first, at the bottom.
    for (const std::string& xml : {BackgroundFirst("99"), ReadText(kExamples / "flat" / "flat.xml")}) {
        mova::test::WorkDir dir("inspect-cover-through", false);
        WriteFlatVariant(xml);
        Inspection inspection;
        ASSERT_TRUE(Inspect(inspection, Options()));
        EXPECT_TRUE(Of(inspection.vecFindings, "hidden-below").empty()) << xml;
    }
}

TEST(InspectCover, TheExamplesHaveNoWarnings) {
    for (const char* name : {"flat", "camera3d", "showcase"}) {
        InspectOptions options;
        options.strDocument = (kExamples / name / (std::string(name) + ".xml")).string();
        // Frame sizes are the video module's tests; without one they go unchecked.
        options.strVideoModule = "no-video-module";
        Inspection inspection;
        ASSERT_TRUE(Inspect(inspection, options)) << name;
        for (const Finding& f : inspection.vecFindings) {
            EXPECT_EQ(f.severity, Severity::kInfo) << name << ": " << f.nLine << " " << f.strCode << ": " << f.strReason;
        }
    }
}

}  // namespace
}  // namespace mova::inspect::test
