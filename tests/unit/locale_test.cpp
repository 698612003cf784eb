// The host may have set a locale whose decimal separator is a comma before
// it loads the library. A composition full of fractional numbers, in the
// document, in expressions and in the side data file, must then load and play
// exactly as under the C locale: the same host calls with the same values,
// and the same matrices to the last bit.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "documents.h"
#include "recorder.h"
#include "recording_api.h"
#include "session/player.h"
#include "work_dir.h"

namespace mova {
namespace {

const char* const kDocument = R"(<c id="0"><width>640.5</width><height>360</height><time>0 2.5 0 0</time>
<children>
 <l id="1"><file_name>a.png</file_name><time>0.25 2 0 0</time><pos>12.5, 7.25, -3.5</pos>
  <scale>50.5, 75.25, 100</scale><alpha>62.5</alpha><anchorpoint>0.5, 0.25, 0</anchorpoint>
  <keyframes_serial category="rotate"><expression>time*12.5</expression></keyframes_serial>
  <keyframes_serial category="pos"><frame><time>0.25</time><data>1.5, 2.5, 3.5</data></frame>
   <frame><time>1.75</time><data>100.125, 50.0625, 0.5</data></frame></keyframes_serial></l>
 <l id="2"><file_name>b.png</file_name><is_3d>1</is_3d><width>32</width><height>16</height>
  <time>0 2.5 0 0</time><orientation>12.5, 0.75, 1e1</orientation>
  <keyframes_serial category="anchorpoint"><expression>[wiggle(2.5,7.5)[0],wiggle(1.25,3.75)[1]]</expression></keyframes_serial>
  <keyframes_serial category="scale" data="4 0"/></l>
 <l id="3"><camera_zoom>1000.5</camera_zoom><pos>320.5, 180.25, -1000.75</pos><anchorpoint>320.5, 180.25, 0</anchorpoint></l>
</children></c>)";

struct Played {
    std::vector<std::string> calls;
    std::vector<Matrix4> matrices;
};

Played Play() {
    RecReset();
    RecSetRecordFileCalls(0);
    test::WriteFile("doc.xml", kDocument);
    test::DataBytes side;
    side.Int(0).Int(2).Floats({0.25f, 50.5f, 60.25f, 70.125f, 1.5f, 150.75f, 120.5f, 90.25f});
    test::WriteFile("doc.data", side.bytes());

    Session s;
    BindSessionToHost(s, test::RecordingHostApi());
    MovaPlayFile(s, "doc.xml");
    Played played;
    for (uint32_t ms : {0u, 330u, 1250u, 1900u, 3000u}) {
        RecSetTime(7000 + ms);
        EXPECT_TRUE(MovaMainLoop(s));
        MovaMainRender(s);
    }
    played.calls = test::RecordedCalls();
    played.matrices.push_back(FrameOf(*s.pRoot).matWorld);
    for (const Node* n : s.pRoot->vecChildren) played.matrices.push_back(FrameOf(*n).matDraw);
    MovaUnLoad(s);
    RecReset();
    return played;
}

// The locales of a decimal comma by the names the C libraries know them.
const char* SetCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "de-DE"}) {
        if (const char* set = std::setlocale(LC_ALL, name)) return set;
    }
    return nullptr;
}

TEST(Locale, ACompositionPlaysTheSameUnderADecimalComma) {
    test::WorkDir dir("locale");
    Played plain = Play();

    std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!SetCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma (scripts/setup makes de_DE.UTF-8)";
    bool comma = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    Played underComma = Play();
    std::setlocale(LC_ALL, previous.c_str());

    ASSERT_TRUE(comma);
    ASSERT_GT(plain.calls.size(), 50u);
    EXPECT_EQ(underComma.calls, plain.calls);
    ASSERT_EQ(underComma.matrices.size(), plain.matrices.size());
    for (size_t i = 0; i < plain.matrices.size(); ++i) {
        EXPECT_EQ(std::memcmp(underComma.matrices[i].m, plain.matrices[i].m, sizeof plain.matrices[i].m), 0) << i;
    }
}

}  // namespace
}  // namespace mova
