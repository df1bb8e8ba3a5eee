// The steps of the live position without a receiver: the sentences one by one, the datum
// states, the still counter, the heading arrow and the recording rule.
#include <cstdio>

#include "draw/track_loeschen.h"
#include "live_fixture.h"

namespace {

using livetest::LiveTest;
using livetest::semi;

// The sentence as the reader takes it: without "$" and line end, with its checksum.
std::string satz(const std::string& rumpf) {
    uint8_t x = 0;
    for (char c : rumpf) x ^= static_cast<uint8_t>(c);
    char z[8];
    std::snprintf(z, sizeof z, "*%02X", x);
    return rumpf + z;
}

std::string rmc(const std::string& zeit, const std::string& datum, const std::string& lat = "4807.038,N",
                const std::string& lon = "01131.000,E", const std::string& status = "A",
                const std::string& talker = "GP") {
    return satz(talker + "RMC," + zeit + "," + status + "," + lat + "," + lon + ",022.4,084.4," + datum + ",003.1,W");
}

class LiveSteps : public LiveTest {
protected:
    // A run past the datum question: positions read on the main window's datum (WGS 84).
    ui::LiveLauf lauf() {
        ui::LiveLauf l;
        l.datum_zustand = -1;
        return l;
    }
};

TEST_F(LiveSteps, RmcFieldsGivePositionAndTime) {
    struct Fall {
        const char* was;
        std::string satz;
        bool fix;
        double lat, lon;   // degrees
        int32_t zeit;      // seconds since 1989-12-31
    };
    const int32_t tag_1999_12_31 = 3652 * 86400;  // 1999-12-31 00:00
    const std::vector<Fall> faelle = {
        {"north east", rmc("123519", "230394"), true, 48 + 7.038 / 60, 11 + 31.0 / 60,
         133360519},
        {"south west", rmc("000000", "010100", "4807.038,S", "01131.000,W"), true, -(48 + 7.038 / 60),
         -(11 + 31.0 / 60), (int32_t{3653}) * 86400},
        {"a fraction of a second is cut", rmc("235959.50", "311299"), true, 48 + 7.038 / 60, 11 + 31.0 / 60,
         tag_1999_12_31 + 86399},
        {"year 30 is 2030", rmc("000000", "010130"), true, 48 + 7.038 / 60, 11 + 31.0 / 60, 14611 * 86400},
        // 2089 is past the last second the time type holds (2058).
        {"year 89 is 2089", rmc("000000", "010189"), false, 0, 0, 0},
        {"several satellite systems", rmc("000000", "010100", "4807.038,N", "01131.000,E", "A", "GN"), true,
         48 + 7.038 / 60, 11 + 31.0 / 60, 3653 * 86400},
        {"void", rmc("000000", "010100", "4807.038,N", "01131.000,E", "V"), false, 0, 0, 0},
        {"short time", rmc("12351", "230394"), false, 0, 0, 0},
        {"short date", rmc("123519", "23039"), false, 0, 0, 0},
        {"letters in the time", rmc("12a519", "230394"), false, 0, 0, 0},
        {"month 13", rmc("123519", "231394"), false, 0, 0, 0},
        {"minutes of 60", rmc("123519", "230394", "4860.000,N"), false, 0, 0, 0},
        {"no hemisphere", rmc("123519", "230394", "4807.038,X"), false, 0, 0, 0},
        // Fields that read but cannot be: no place and no day has them.
        {"beyond the pole", rmc("123519", "230394", "9907.038,N"), false, 0, 0, 0},
        {"beyond 180 degrees", rmc("123519", "230394", "4807.038,N", "18031.000,E"), false, 0, 0, 0},
        {"the 31st of February", rmc("123519", "310294"), false, 0, 0, 0},
        {"day 32", rmc("123519", "320194"), false, 0, 0, 0},
        {"hour 25", rmc("253519", "230394"), false, 0, 0, 0},
        {"the pole itself", rmc("000000", "290200", "9000.000,N", "18000.000,W"), true, 90, -180,
         (3653 + 59) * 86400},
        {"an empty position", rmc("123519", "230394", ",", ","), false, 0, 0, 0},
        {"no checksum", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false, 0, 0, 0},
        {"a wrong checksum", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00", false, 0, 0, 0},
        {"an unknown talker", rmc("123519", "230394", "4807.038,N", "01131.000,E", "A", "XX"), false, 0, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        ui::LiveLauf l = lauf();
        ui::LiveFix fix;
        EXPECT_EQ(ui::nmea_satz(l, f.satz, fix), f.fix);
        EXPECT_EQ(fix.da, f.fix);
        if (!f.fix) continue;
        EXPECT_NEAR(fix.pos.lat, semi(f.lat), 2);
        EXPECT_NEAR(fix.pos.lon, semi(f.lon), 2);
        EXPECT_EQ(fix.zeit, f.zeit);
    }
}

TEST_F(LiveSteps, AVoidOrSenselessRmcMarksTheMarkerStale) {
    for (const std::string& s : {rmc("000000", "010100", "4807.038,N", "01131.000,E", "V"), rmc("12a519", "230394")}) {
        SCOPED_TRACE(s);
        ui::LiveLauf l = lauf();
        l.still_zaehler = 0;
        draw::state().zeichnung.akt_pos_alt = 0;
        ui::LiveFix fix;
        EXPECT_FALSE(ui::nmea_satz(l, s, fix));
        EXPECT_EQ(l.still_zaehler, ui::still_grenze);
        EXPECT_EQ(draw::state().zeichnung.akt_pos_alt, -1);
    }
}

TEST_F(LiveSteps, GgaAltitudeRoundsHalvesToEven) {
    struct Fall {
        const char* feld;
        int16_t hoehe;
    };
    for (const Fall f : {Fall{"44.5", 44}, Fall{"-45.5", -46}, Fall{"45.5", 46}, Fall{"", ui::keine_hoehe},
                         Fall{"32767", 32767}, Fall{"32768", ui::keine_hoehe}, Fall{"-32768", ui::keine_hoehe},
                         Fall{"-32767.4", -32767}}) {
        SCOPED_TRACE(f.feld);
        ui::LiveLauf l = lauf();
        l.hoehe = 5;
        ui::LiveFix fix;
        EXPECT_FALSE(ui::nmea_satz(
            l, satz(std::string("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,") + f.feld + ",M,46.9,M,,"), fix));
        EXPECT_EQ(l.hoehe, f.hoehe);
    }
}

TEST_F(LiveSteps, DatumStatesOfARun) {
    ui::LiveFix fix;
    // A receiver that names WGS 84 after the first RMC: that one is skipped, the next is a fix.
    {
        ui::LiveLauf l;
        EXPECT_FALSE(ui::nmea_satz(l, rmc("000000", "010100"), fix));
        EXPECT_EQ(l.datum_zustand, -3);
        EXPECT_FALSE(ui::nmea_satz(l, satz("PGRMM,WGS 84"), fix));
        EXPECT_EQ(geo::state().datum_tab[static_cast<size_t>(l.datum_zustand)].name, "WGS 84");
        EXPECT_TRUE(ui::nmea_satz(l, rmc("000001", "010100"), fix));
        // The same name again: no lookup, no message.
        l.datum_zustand = 2;
        EXPECT_FALSE(ui::nmea_satz(l, satz("PGRMM,WGS 84"), fix));
        EXPECT_EQ(l.datum_zustand, 2);
        EXPECT_TRUE(meldungen().empty());
    }
    // No datum sentence: two skipped, the third warns and is skipped, the fourth is a fix.
    {
        ui::LiveLauf l;
        l.warte_start = 100;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(ui::nmea_satz(l, rmc("000000", "010100"), fix)) << i;
        EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(6276)});
        EXPECT_EQ(l.warte_start, 115);
        EXPECT_EQ(l.datum_zustand, -1);
        EXPECT_TRUE(ui::nmea_satz(l, rmc("000000", "010100"), fix));
    }
    // An unknown datum is named once per change of the name; an unchecked one is not taken.
    {
        boxes->asked.clear();
        ui::LiveLauf l;
        EXPECT_FALSE(ui::nmea_satz(l, "PGRMM,NTF", fix));
        EXPECT_EQ(l.datum_zustand, -4);
        EXPECT_FALSE(ui::nmea_satz(l, satz("PGRMM,Tokyo"), fix));
        EXPECT_FALSE(ui::nmea_satz(l, satz("PGRMM,Tokyo"), fix));
        EXPECT_EQ(l.datum_zustand, -1);
        EXPECT_FALSE(ui::nmea_satz(l, satz("PGRMM,ntf"), fix));
        EXPECT_EQ(geo::state().datum_tab[static_cast<size_t>(l.datum_zustand)].name, "NTF");
        EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(6275, "Tokyo")});
    }
}

TEST_F(LiveSteps, TheStillCounterCountsToTheStaleMarkAndStops) {
    ui::LiveLauf l;
    ui::LiveFix f;
    f.pos = {1000, 2000};
    ui::still_zaehlen(l, f);  // the first fix of a run: 13 to 14
    EXPECT_EQ(l.still_zaehler, 14);
    l.gezeigt = true;
    l.vorher = f.pos;
    ui::still_zaehlen(l, f);  // the same again: stale at once
    EXPECT_EQ(l.still_zaehler, ui::still_grenze);
    for (int i = 0; i < 40000; ++i) ui::still_zaehlen(l, f);
    EXPECT_EQ(l.still_zaehler, ui::still_grenze);
    f.pos.lat += 1;
    ui::still_zaehlen(l, f);
    EXPECT_EQ(l.still_zaehler, 0);
}

TEST_F(LiveSteps, TheHeadingArrowTakesTheFixAboutFiveSecondsBack) {
    draw::Zeichnung& zn = draw::state().zeichnung;
    zn.massstab = 100000;
    app::state().fakt_dist = 1000;
    // Fixes 10 m north of each other, one per second.
    const int32_t schritt = semi(10.0 / 111195.0);
    ui::LiveLauf l;
    std::vector<float> wege;
    for (int i = 0; i < 8; ++i) {
        ui::LiveFix f;
        f.da = true;
        f.pos = {semi(48) + i * schritt, semi(11)};
        f.zeit = 1000 + i;
        l.still_zaehler = 0;
        ui::kurs_berechnen(l, f);
        wege.push_back(zn.akt_pos_weg);
        if (i > 0) EXPECT_NEAR(zn.akt_pos_kurs, 0, 0.001) << i;
    }
    // The first fix has no earlier one; from then on 10 m/s, 300 m in 30 s, 3 units at
    // 1 : 100 000.
    EXPECT_EQ(wege[0], 0);
    for (int i = 1; i < 8; ++i) EXPECT_NEAR(wege[static_cast<size_t>(i)], 3.0, 0.02) << i;
    // Several fixes per second: all kept ones less than 5 s back, entry 0 is the reference.
    ui::LiveLauf m;
    for (int i = 0; i < 7; ++i) {
        ui::LiveFix f;
        f.pos = {semi(48) + i * schritt, semi(11)};
        f.zeit = 1000 + i / 4;
        m.still_zaehler = 0;
        ui::kurs_berechnen(m, f);
    }
    EXPECT_EQ(m.verlauf_zeit[0], 1000);
    EXPECT_NEAR(zn.akt_pos_weg, 5 * 10 * 30 / 1.0 / 100, 0.1);
    // A fix not later than its reference, a stale one, one without time or scale: no arrow.
    ui::LiveFix f;
    f.pos = {semi(49), semi(11)};
    f.zeit = m.verlauf_zeit[0];
    m.still_zaehler = 0;
    ui::kurs_berechnen(m, f);
    EXPECT_EQ(zn.akt_pos_weg, 0);
    zn.akt_pos_weg = 7;
    m.still_zaehler = 1;
    ui::kurs_berechnen(m, f);
    EXPECT_EQ(zn.akt_pos_weg, 0);
}

TEST_F(LiveSteps, RecordingRuleSegmentsAndTrackStart) {
    platform::ScriptedTime zeit(5000);
    app::state().zeich_einst.zeich_status = 0;
    ui::LiveLauf l;
    ui::live_track_anlegen();
    draw::trackp_kopie_nehmen();
    std::vector<bool> aufgezeichnet;
    auto schritt = [&](double t, int16_t still, int16_t rec = 2) {
        zeit.jetzt = t;
        l.still_zaehler = still;
        ui::LiveFix f;
        f.da = true;
        f.pos = {static_cast<int32_t>(t * 10), 0};
        f.zeit = static_cast<int32_t>(t);
        aufgezeichnet.push_back(ui::aufzeichnen(l, f, rec, false, {}));
    };
    schritt(5000, 0);    // the first fix: due at once, a track start
    schritt(5001, 0);    // 1 s later: not due
    schritt(5001.5, 0);  // 1.5 s after the last: due
    schritt(5003, 15);   // due but stale: skipped, the interval starts again
    schritt(5004, 0);    // 1 s after the skip: not due
    schritt(5004.6, 0);  // due: starts a segment
    schritt(5006.2, 0, 0);  // recording off
    schritt(5008, 0);    // on again: a new track start under the same name
    EXPECT_EQ(aufgezeichnet, (std::vector<bool>{true, false, true, false, false, true, false, true}));
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 3);
    const int16_t seg[] = {-1, 0, -1, -1}, trk[] = {2, 0, 0, 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.trackp[i].seg_start, seg[i]) << i;
        EXPECT_EQ(d.trackp[i].trk_start, trk[i]) << i;
        EXPECT_EQ(d.trackp[i].trk_no, 0) << i;
        EXPECT_EQ(d.trackp[i].colour, 1) << i;
    }
    EXPECT_EQ(d.track_namen, std::vector<std::string>{"(" + app::res_txt(5690) + ")"});
    EXPECT_TRUE(model::save_state().track_geaendert);
    // A recorded point drops the undo copy of the track before it.
    EXPECT_EQ(d.trackp_kopie_max, -1);
    EXPECT_FALSE(d.rueckgaengig_an);
}

TEST_F(LiveSteps, TheNewPieceIsDrawnWithALineOnlyInsideTheDrawing) {
    platform::ScriptedTime zeit(5000);
    app::state().zeich_einst.zeich_status = 2;
    app::state().zeich_einst.font_size[14] = 3;
    app::state().zeich_einst.font_size[20] = 10;
    ui::LiveLauf l;
    ui::live_track_anlegen();
    std::vector<ui::LiveStueck> stuecke;
    auto schritt = [&](float x, float y, bool einzeln = false) {
        zeit.jetzt += 3;
        l.still_zaehler = 0;
        l.x = x;
        l.y = y;
        ui::LiveFix f;
        f.pos = {static_cast<int32_t>(zeit.jetzt), 0};
        ui::aufzeichnen(l, f, 2, einzeln, [&](const ui::LiveStueck& s) { stuecke.push_back(s); });
    };
    draw::Zeichnung& zn = draw::state().zeichnung;
    schritt(10, 10);          // the first: a circle, no line
    draw::state().trackp[0].scr_x = 10;
    draw::state().trackp[0].scr_y = 10;
    schritt(20, 30);          // a line back to the first
    schritt(zn.feld_breite + 1, 30);  // outside: recorded, no line
    schritt(40, 40, true);    // single points: width 1 and a circle
    ASSERT_EQ(stuecke.size(), 4u);
    EXPECT_TRUE(stuecke[0].kreis);
    EXPECT_FALSE(stuecke[0].linie);
    EXPECT_EQ(stuecke[0].breite, 3);
    EXPECT_FLOAT_EQ(stuecke[0].radius, 2);
    EXPECT_TRUE(stuecke[1].linie);
    EXPECT_FALSE(stuecke[1].kreis);
    EXPECT_FLOAT_EQ(stuecke[1].x0, 10);
    EXPECT_FLOAT_EQ(stuecke[1].y0, 10);
    EXPECT_FALSE(stuecke[2].linie);
    EXPECT_TRUE(stuecke[3].kreis);
    EXPECT_EQ(stuecke[3].breite, 1);
    EXPECT_EQ(draw::state().trackp_max, 3);
}

}  // namespace
