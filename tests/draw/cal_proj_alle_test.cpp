// A new projection given to every calibration file of a map folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/restxt.h"
#include "draw/cal_proj_alle.h"
#include "draw/karte_cal.h"
#include "platform/boxes.h"
#include "support/language_texts.h"
#include "cal_fixture.h"
#include "projektion_fixture.h"

namespace {

// Fills a temporary folder with calibration files, lets cal_proj_alle give them a new projection
// and compares the files byte for byte. Reading is binary, so a changed line end or length byte
// shows up as well. The answers to the message boxes are queued before the call. A full run asks
// first, rewrites the files of both forms except the one passed as its own, and names the damaged
// ones in a second box and in its return value.
std::string datei(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first, as the binary form stores its lengths: 999 = 0x03E7 becomes E7 03.
std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

const std::string text_kopf = "PELmoro cal\r\n201\r\nT\r\n4 3\r\n1 2 3 4 a\r\n5 6 7 8 b\r\n0.0 0.0\r\n150\r\n";
// The title length sits at offset 70 (14 + 2 + 52 + 2). After the two title bytes comes the
// projection's length and text, or the end of the file.
const std::string bin_kopf = "PELmoro mapcal" + le16(201) + std::string(52, 'x') + le16(150) + le16(2) + "Ti";

class CalProjAlleTest : public caltest::CalFixture {
protected:
    // kaputt.cal announces a title of 999 bytes and then ends, and kurz.cal stops after three
    // lines. Both carry a signature and so count as damaged, while fremd.cal has none and is
    // passed over silently.
    void SetUp() override {
        CalFixture::SetUp();
        eigene = dir.write("eigene.cal", text_kopf + " 0   0   0   0  \r\nalt\r\n");
        dir.write("a.cal", text_kopf + " 0   0   0   0  \r\nConic,1,2\r\n");
        dir.write("B.CAL", bin_kopf + le16(3) + "old");
        dir.write("c.cal", bin_kopf);
        dir.write("fremd.cal", "not a calibration");
        dir.write("kaputt.cal", "PELmoro mapcal" + le16(201) + std::string(54, 'x') + le16(999));
        dir.write("kurz.cal", "PELmoro cal\r\n201\r\nT\r\n");
        dir.write("bild.jpg", "jpg");
    }
    std::string eigene;
};

TEST_F(CalProjAlleTest, EveryOtherFileOfBothFormsDamagedOnesNamed) {
    boxes->answer(platform::vbYes);
    boxes->answer(platform::vbOK);
    const auto fehler = draw::cal_proj_alle(true, eigene, "Mercator", "Mercator");
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1225, "Mercator"));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbDefaultButton2);
    EXPECT_NE(boxes->asked[1].text.find("kaputt.cal"), std::string::npos);
    EXPECT_NE(boxes->asked[1].text.find("kurz.cal"), std::string::npos);
    EXPECT_EQ(boxes->asked[1].text.find("fremd.cal"), std::string::npos);
    EXPECT_EQ(fehler.size(), 2u);

    EXPECT_EQ(datei(dir.file("a.cal")), text_kopf + " 0   0   0   0  \r\nMercator\r\n");
    EXPECT_EQ(datei(dir.file("B.CAL")), bin_kopf + le16(8) + "Mercator");
    // This file ended after its title, so the length and the text are appended.
    EXPECT_EQ(datei(dir.file("c.cal")), bin_kopf + le16(8) + "Mercator");
    EXPECT_EQ(datei(dir.file("fremd.cal")), "not a calibration");
    EXPECT_EQ(datei(dir.file("kurz.cal")), "PELmoro cal\r\n201\r\nT\r\n");
    EXPECT_EQ(datei(eigene), text_kopf + " 0   0   0   0  \r\nalt\r\n");
    EXPECT_EQ(datei(dir.file("bild.jpg")), "jpg");
}

TEST_F(CalProjAlleTest, NoChangeOrNoAnswerTouchesNothing) {
    EXPECT_TRUE(draw::cal_proj_alle(false, eigene, "Mercator", "Mercator").empty());
    EXPECT_TRUE(boxes->asked.empty());
    // The flag is true this time, so the question comes, and No must stop the run before the first
    // write.
    boxes->answer(platform::vbNo);
    draw::cal_proj_alle(true, eigene, "", "(none)");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(datei(dir.file("a.cal")), text_kopf + " 0   0   0   0  \r\nConic,1,2\r\n");
    EXPECT_EQ(datei(dir.file("B.CAL")), bin_kopf + le16(3) + "old");
}

// Does without the fixture, whose SetUp would put other calibration files into the folder.
TEST(CalProjAlleAlone, OnlyTheOwnFileAsksNothing) {
    testsupport::TempDir d;
    testsupport::ScriptedBoxesScope boxes;
    const std::string eigene = d.write("x.cal", text_kopf);
    EXPECT_TRUE(draw::cal_proj_alle(true, eigene, "Mercator", "Mercator").empty());
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(datei(eigene), text_kopf);
}

} // namespace
