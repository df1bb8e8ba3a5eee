// Fugawi track text files: both date layouts, the layout question and its profile key,
// comments, empty lines and reading back.
#include <gtest/gtest.h>

#include <string>

#include "app/ini.h"
#include "app/times.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/track_fixture.h"
#include "geo/state.h"
#include "platform/date.h"

namespace {

using formatstest::TrackTest;

int32_t semi(double grad) {
    return formats::semikreise(grad);
}

int32_t zeit(int y, int mo, int d, int h, int mi, int s) {
    return platform::CLng((platform::DateSerial(y, mo, d) + platform::TimeSerial(h, mi, s) - app::zeit_basis) * 86400.0);
}

class FugawiTrackTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().profil = "Standard";
        auto a = punkt(semi(48.2), semi(11.5), zeit(2020, 3, 5, 12, 34, 56), "", 520);
        auto b = punkt(semi(-33.5), semi(-70.25), zeit(2020, 3, 5, 12, 40, 0));
        track_setzen({a, b});
    }
};

TEST_F(FugawiTrackTest, EightAndSixDigitLayout) {
    boxes->answer_input("3");
    ASSERT_TRUE(schreiben(dir.file("t.txt"), "", "Fugawi"));
    EXPECT_EQ(dir.read("t.txt"), "48.20000,011.50000,520,20200305,123456\r\n"
                                 "-33.50000,-070.25000,-10000000,20200305,124000\r\n");
    EXPECT_EQ(app::ini_read("Standard", "Fugawi"), "3");
    EXPECT_EQ(geo::state().posform, 1); // the display is put back

    // Reading it back, with a comment and an empty line.
    const std::string mit = "# Fugawi\r\n" + dir.read("t.txt") + "\r\n";
    track_setzen({});
    lesen(dir.write("r.txt", mit), "Fugawi");
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(tp(0).time, zeit(2020, 3, 5, 12, 34, 56));
    EXPECT_EQ(tp(0).alt, 520);
    EXPECT_EQ(tp(1).alt, draw::alt_none);
    EXPECT_NEAR(tp(1).lat, semi(-33.5), 30);
    EXPECT_NEAR(tp(1).lon, semi(-70.25), 30);
    EXPECT_EQ(tp(0).trk_start, 1);
    EXPECT_EQ(tp(1).seg_start, -1); // 304 s later
    // The file names no datum: the user is told at every import.
    bool datum_meldung = false;
    for (const std::string& m : meldungen()) datum_meldung |= m.find("-") != std::string::npos && m == app::res_txt(2990, "-");
    EXPECT_TRUE(datum_meldung);
}

TEST_F(FugawiTrackTest, SystemLayoutLosesTheTimeOfDay) {
    boxes->answer_input("");
    app::ini_write("Standard", "Fugawi", std::string("5"));
    ASSERT_TRUE(schreiben(dir.file("s.txt"), "", "Fugawi"));
    EXPECT_EQ(app::ini_read("Standard", "Fugawi"), "5"); // a cancelled question writes nothing
    EXPECT_EQ(boxes->asked.back().default_text, "5");
    EXPECT_EQ(dir.read("s.txt").substr(0, 40), "48.20000,011.50000,520,2020-03-05,12:34:");
    track_setzen({});
    lesen(dir.file("s.txt"), "Fugawi");
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(tp(0).time, zeit(2020, 3, 5, 0, 0, 0));
}

TEST_F(FugawiTrackTest, OtherDateForms) {
    track_setzen({});
    lesen(dir.write("d.txt", "48.2,11.5,-10000000,200305,123456\r\n"
                             "48.3,11.6,100.4,05.03.20,12:35:00\r\n"
                             "48.4,11.7,100,kein Datum,1\r\n"),
          "Fugawi");
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(tp(0).time, zeit(2020, 3, 5, 12, 34, 56));
    EXPECT_EQ(tp(1).time, zeit(2020, 3, 5, 12, 35, 0));
    EXPECT_EQ(tp(1).alt, 100);
    EXPECT_EQ(tp(2).time, 0);
}

} // namespace
