// Fugawi track text files: both date layouts, the layout question and its profile key,
// comments, empty lines and reading back.
#include <gtest/gtest.h>

#include <string>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/times.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/track_fixture.h"
#include "geo/state.h"
#include "platform/date.h"

namespace {

using formatstest::TrackTest;

// Checks the Fugawi track writer and reader by writing a track of two points, reading files back
// and comparing points, messages and the profile entry. The date layout comes from an input
// question whose answer is queued before schreiben is called; an empty answer counts as cancelled.
// Tests empty the track with track_setzen before reading, so that trackp_max, the index of the
// last point, tells how many points the file gave.
int32_t semi(double grad) {
    return formats::semikreise(grad);
}

// Days since app::zeit_basis, times 86400. A time of day is a fraction of a day that a double
// rarely holds exactly, 12:34:56 being 45296/86400, so the product is rounded with CLng; cutting
// it off could lose a second.
int32_t zeit(int y, int mo, int d, int h, int mi, int s) {
    return platform::CLng((platform::DateSerial(y, mo, d) + platform::TimeSerial(h, mi, s) - app::zeit_basis) * 86400.0);
}

class FugawiTrackTest : public TrackTest {
protected:
    // The first point has an altitude and the second has none, so both ways of writing that field
    // occur. They lie 304 s apart, enough for the reader to begin a new segment.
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
    // The sign stands before the padding, as in -070.25000, and only the longitude is padded.
    // -10000000 marks a missing altitude and must read back as alt_none, not as a height.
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
    // All messages are searched, so the test does not depend on when the notice comes.
    for (const std::string& m : meldungen()) datum_meldung |= m.find("-") != std::string::npos && m == app::res_txt(2990, "-");
    EXPECT_TRUE(datum_meldung);
}

TEST_F(FugawiTrackTest, SystemLayoutLosesTheTimeOfDay) {
    // Cancelled, so the layout "5" stored in the next line is the one used for writing.
    boxes->answer_input("");
    app::ini_write("Standard", "Fugawi", std::string("5"));
    ASSERT_TRUE(schreiben(dir.file("s.txt"), "", "Fugawi"));
    EXPECT_EQ(app::ini_read("Standard", "Fugawi"), "5"); // a cancelled question writes nothing
    EXPECT_EQ(boxes->asked.back().default_text, "5");
    // Only the first 40 characters are compared, up to the minutes; the rest of the line is left
    // open.
    EXPECT_EQ(dir.read("s.txt").substr(0, 40), "48.20000,011.50000,520,2020-03-05,12:34:");
    track_setzen({});
    lesen(dir.file("s.txt"), "Fugawi");
    ASSERT_EQ(draw::state().trackp_max, 1);
    // The file holds 12:34, but only the day comes back.
    EXPECT_EQ(tp(0).time, zeit(2020, 3, 5, 0, 0, 0));
}

TEST_F(FugawiTrackTest, OtherDateForms) {
    track_setzen({});
    // The same day as 200305 and as 05.03.20, day first. 100.4 is stored as the whole number 100.
    // A text that is no date costs the third point its time but not its place in the track.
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

TEST_F(FugawiTrackTest, GpsbabelsLayoutReads) {
    // GPSBabel's track export: name, comment and description (empty) before the position.
    track_setzen({});
    lesen(std::string(PELMORO_TEST_DATA) + "/fugawi/gpsbabel_track.txt", "Fugawi");
    ASSERT_EQ(draw::state().trackp_max, 4);
    struct E { double lat, lon; int16_t alt; int32_t time; };
    // The third and fourth points lie 11 s apart across midnight, so a date taken wrongly from the
    // line before would show.
    const E e[] = {{48.12345, 11.54321, 520, zeit(2021, 6, 1, 10, 20, 30)},
                   {48.12445, 11.54421, 522, zeit(2021, 6, 1, 10, 20, 40)},
                   {-33.5, -70.25, 12, zeit(2021, 6, 1, 23, 59, 59)},
                   {48.2, 11.6, 500, zeit(2021, 6, 2, 0, 0, 10)},
                   {48.3, 11.7, 510, zeit(2021, 6, 2, 0, 1, 10)}};
    for (int32_t i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tp(i).lat, semi(e[i].lat), 2);
        EXPECT_NEAR(tp(i).lon, semi(e[i].lon), 2);
        EXPECT_EQ(tp(i).alt, e[i].alt);
        EXPECT_EQ(tp(i).time, e[i].time);
    }
}

TEST_F(FugawiTrackTest, ALineWithoutAPositionIsDamage) {
    track_setzen({});
    // The good third line must not be read: the track ends at the damage with one point, so
    // trackp_max is 0.
    lesen(dir.write("d.txt", "48.2,11.5,100,20200305,123456\r\nname,comment,desc\r\n48.3,11.6,0,20200305,123457\r\n"),
          "Fugawi");
    ASSERT_EQ(draw::state().trackp_max, 0) << "the line before the damage stays";
    EXPECT_NEAR(tp(0).lat, semi(48.2), 2);
    ASSERT_FALSE(meldungen().empty());
    // The damage message is the last one, as the datum notice comes before it.
    EXPECT_EQ(meldungen().back(), dir.file("d.txt") + "\r\n" + app::res_txt(2430) + "\r\n" + app::res_txt(9051, "1"));
    // A file in which no line has a position adds nothing.
    track_setzen({});
    // Without this the messages of the first reading would still be in the list.
    boxes->asked.clear();
    lesen(dir.write("n.txt", "Grid\tLat/Lon\r\nDatum\tWGS 84\r\n"), "Fugawi");
    // -1 is the empty track. The message has no line with a count, because nothing was read.
    EXPECT_EQ(draw::state().trackp_max, -1);
    ASSERT_FALSE(meldungen().empty());
    EXPECT_EQ(meldungen().back(), dir.file("n.txt") + "\r\n" + app::res_txt(2430));
}

} // namespace
