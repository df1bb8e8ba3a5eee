// Track import from Garmin training history files, NMEA logs and MapSource text, and the
// 3Dfield export: hand-made fixtures for each rule, files written by GPSBabel, damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/track_fixture.h"
#include "formats/track_jobs.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/state.h"
#include "model/save_commands.h"
#include "platform/files.h"
#include "platform/locale.h"

namespace {

using formatstest::TrackTest;

constexpr int16_t keine = -32768;

// Seconds since 1989-12-31 00:00 of a UTC date and time.
int32_t sek(int y, int mo, int d, int h, int mi, int s) {
    int64_t tage = 0;
    for (int j = 1990; j < y; ++j) tage += (j % 4 == 0 && (j % 100 != 0 || j % 400 == 0)) ? 366 : 365;
    static const int monat_tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m < mo; ++m)
        tage += monat_tage[m - 1] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0) ? 1 : 0);
    tage += d - 1 + 1; // 1989-12-31 is day 0, 1990-01-01 day 1
    return static_cast<int32_t>(tage * 86400 + h * 3600 + mi * 60 + s);
}

int32_t semi(double grad) { return static_cast<int32_t>(std::lround(grad / 180.0 * 2147483648.0)); }
double grad(int32_t semicircles) { return semicircles / 2147483648.0 * 180.0; }

bool gpsbabel_da() { return std::system("gpsbabel -V >/dev/null 2>&1") == 0; }

// A GPX file of two tracks, the second with two segments, for GPSBabel to convert.
const char* const gpx_quelle = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
<trk><name>T1</name><trkseg>
<trkpt lat="48.123450" lon="11.543210"><ele>520.4</ele><time>2021-06-01T10:20:30Z</time></trkpt>
<trkpt lat="48.124450" lon="11.544210"><ele>521.6</ele><time>2021-06-01T10:20:40Z</time></trkpt>
<trkpt lat="-33.5" lon="-70.25"><ele>12</ele><time>2021-06-01T23:59:59Z</time></trkpt>
</trkseg></trk>
<trk><name>T2</name><trkseg>
<trkpt lat="48.2" lon="11.6"><ele>500</ele><time>2021-06-02T00:00:10Z</time></trkpt>
<trkpt lat="48.3" lon="11.7"><ele>510</ele><time>2021-06-02T00:01:10Z</time></trkpt>
</trkseg></trk>
</gpx>
)";

struct Erwartet {
    double lat, lon;
    int32_t time;
};
const std::vector<Erwartet> gpx_punkte = {
    {48.12345, 11.54321, sek(2021, 6, 1, 10, 20, 30)}, {48.12445, 11.54421, sek(2021, 6, 1, 10, 20, 40)},
    {-33.5, -70.25, sek(2021, 6, 1, 23, 59, 59)},     {48.2, 11.6, sek(2021, 6, 2, 0, 0, 10)},
    {48.3, 11.7, sek(2021, 6, 2, 0, 1, 10)}};

class TrackImportTest : public TrackTest {
protected:
    // Writes content as a file of the test folder and reads it with the key.
    void lesen_text(const std::string& name, const std::string& content, const std::string& key) {
        dir.write(name, content);
        lesen(dir.file(name), key);
    }
    // The same on fresh tracks, with no message box seen yet.
    void neu_lesen_text(const std::string& name, const std::string& content, const std::string& key) {
        draw::reset_state();
        boxes.boxes().asked.clear();
        lesen_text(name, content, key);
    }
    // Runs GPSBabel on the GPX source; false (and the test skipped) when it cannot.
    bool gpsbabel(const std::string& ausgabe, const std::string& ziel) {
        if (!gpsbabel_da()) return false;
        dir.write("quelle.gpx", gpx_quelle);
        const std::string cmd = "gpsbabel -t -i gpx -f '" + dir.file("quelle.gpx") + "' -o '" + ausgabe +
                                "' -F '" + dir.file(ziel) + "' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    int32_t max() const { return draw::state().trackp_max; }
    // The points read are one segment with these times and altitudes.
    void ein_segment(const std::vector<int32_t>& zeit, const std::vector<int16_t>& hoehe) {
        ASSERT_EQ(max() + 1, static_cast<int32_t>(zeit.size()));
        for (int32_t i = 0; i <= max(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tp(i).time, zeit[static_cast<size_t>(i)]);
            EXPECT_EQ(tp(i).alt, hoehe[static_cast<size_t>(i)]);
            EXPECT_EQ(tp(i).seg_start, i == 0 ? -1 : 0);
        }
    }
};

// --- Garmin training history files ---

const char* const history = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by a receiver -->
<History xmlns="http://www.garmin.com/xmlschemas/ForerunnerLogbook">
  <Run>
    <Lap><StartTime>2005-07-14T08:30:00Z</StartTime><Trackpoint><Time>1999-01-01T00:00:00Z</Time></Trackpoint></Lap>
    <Track>
      <Trackpoint>
        <Position><Latitude>47.5</Latitude><Longitude>8.25</Longitude><Altitude>12.5</Altitude></Position>
        <Time>2005-07-14T08:30:05Z</Time>
        <HeartRateBpm>120</HeartRateBpm>
      </Trackpoint>
      <Trackpoint>
        <Position><Latitude>-47.5</Latitude><Longitude>-8.25</Longitude><Altitude>13.5</Altitude></Position>
        <Time>2005-07-14T08:30:05.000+02:00</Time>
      </Trackpoint>
    </Track>
    <Track>
      <Trackpoint><Position><Latitude>1</Latitude><Longitude>2</Longitude></Position></Trackpoint>
    </Track>
    <Trackpoint><Position><Latitude>9</Latitude><Longitude>9</Longitude></Position></Trackpoint>
  </Run>
  <Run>
    <Track>
      <Trackpoint><Position><Latitude>3</Latitude><Longitude>4</Longitude><Altitude>-20</Altitude></Position><Time>2005-07-14T20:00:00Z</Time></Trackpoint>
      <Trackpoint><Position/><Time>2005-07-14T20:00:01Z</Time></Trackpoint>
    </Track>
  </Run>
</History>
)";

TEST_F(TrackImportTest, HistoryFileGivesTheRunsTracksAsSegments) {
    lesen_text("h.xml", history, "Forerunner");
    ASSERT_EQ(max(), 4);
    const int32_t t0 = sek(2005, 7, 14, 8, 30, 5);
    struct P { int32_t lat, lon, time; int16_t alt, seg, trk; };
    const std::vector<P> erwartet = {
        {semi(47.5), semi(8.25), t0, 12, -1, 1},
        {semi(-47.5), semi(-8.25), t0, 14, 0, 0}, // the zone note is not applied
        {semi(1), semi(2), 0, keine, -1, 0},
        {semi(3), semi(4), sek(2005, 7, 14, 20, 0, 0), -20, -1, 0},
        {0, 0, sek(2005, 7, 14, 20, 0, 1), keine, 0, 0},
    };
    for (size_t i = 0; i < erwartet.size(); ++i) {
        SCOPED_TRACE(i);
        const draw::trackp_rec& p = tp(static_cast<int32_t>(i));
        EXPECT_EQ(p.lat, erwartet[i].lat);
        EXPECT_EQ(p.lon, erwartet[i].lon);
        EXPECT_EQ(p.time, erwartet[i].time);
        EXPECT_EQ(p.alt, erwartet[i].alt);
        EXPECT_EQ(p.seg_start, erwartet[i].seg);
        EXPECT_EQ(p.trk_start, erwartet[i].trk);
        EXPECT_EQ(p.pulse, keine);
        EXPECT_EQ(p.trk_no, 0);
    }
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " 5"));
}

TEST_F(TrackImportTest, HistoryFilePauseSplitAndAppending) {
    struct Case { bool teilen; std::vector<int16_t> trk; };
    for (const Case& c : {Case{false, {1, 0, 0, 0, 0, /*appended*/ 0, 0, 0, 0, 0}},
                          Case{true, {1, 1, 1, 1, 0, /*appended*/ 1, 1, 1, 1, 0}}}) {
        SCOPED_TRACE(c.teilen);
        draw::reset_state();
        app::state().zeich_einst.track_teilen = c.teilen;
        // Point 1 lies 95 degrees from point 0, points 2 and 3 are hours away from the one
        // before (point 2 has no time); point 4 is one second and a few degrees from point 3.
        // The appended copy's first point is hours after the last point of the first.
        lesen_text("h.xml", history, "Forerunner");
        lesen(dir.file("h.xml"), "Forerunner");
        ASSERT_EQ(max(), 9);
        for (int32_t i = 0; i <= 9; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tp(i).trk_start, c.trk[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(tp(5).seg_start, -1);
        EXPECT_EQ(tp(5).trk_no, 1);
    }
}

TEST_F(TrackImportTest, FilesWithoutAHistoryAreRefused) {
    struct Case { const char* name; std::string content; };
    std::vector<Case> cases = {
        {"none", "<?xml version=\"1.0\"?><Other><Run></Run></Other>"},
        {"empty", "<History></History>"},
        {"garbage", std::string("\x01\x02<<<>>>\xff", 9)},
        {"nothing", ""},
    };
    if (gpsbabel("gtrnctr", "babel.tcx")) cases.push_back({"gpsbabel", dir.read("babel.tcx")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw::reset_state();
        boxes.boxes().asked.clear();
        lesen_text("x.xml", c.content, "Forerunner");
        EXPECT_EQ(max(), -1);
        EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("x.xml") + "\r\n" + app::res_txt(2430)});
    }
}

TEST_F(TrackImportTest, CutHistoryFilesNeverCrashAndKeepWhatWasRead) {
    const std::string voll = history;
    for (size_t n = 0; n < voll.size(); n += 7) {
        draw::reset_state();
        boxes.boxes().asked.clear();
        lesen_text("cut.xml", voll.substr(0, n), "Forerunner");
        EXPECT_LE(max(), 4);
        EXPECT_EQ(static_cast<int32_t>(draw::state().trackp.size()), max() + 1);
    }
}

TEST_F(TrackImportTest, HistoryValueOutOfRangeEndsThroughTheErrorPath) {
    lesen_text("o.xml",
               "<History><Run><Track>"
               "<Trackpoint><Position><Latitude>1</Latitude><Longitude>1</Longitude></Position></Trackpoint>"
               "<Trackpoint><Position><Latitude>1</Latitude><Longitude>1</Longitude><Altitude>40000</Altitude></Position></Trackpoint>"
               "</Track></Run></History>",
               "Forerunner");
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_NE(meldungen()[0].find(" in D_T_Lesen_click"), std::string::npos);
    EXPECT_EQ(max(), 0); // the point before stays, the bad one is not taken
    EXPECT_EQ(tp(0).lat, semi(1));
}

TEST_F(TrackImportTest, HistoryReadingStopsAtTheAbortButton) {
    app::jobs().fortschritt_zeit = 0; // the first point is a progress step
    app::jobs().job_abbruch = 1;
    lesen_text("h.xml", history, "Forerunner");
    EXPECT_EQ(max(), 0);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2420)});
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " 1"));
}

// --- NMEA logs ---

TEST_F(TrackImportTest, NmeaSentencesBecomePoints) {
    const std::string log =
        "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74\r\n"
        "$GPRMC,123518,A,4807.000,N,01131.000,E,022.4,084.4,230394,003.1,W*60\r\n" // before any GGA
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
        "$GNRMC,123520,A,1000.000,N,01000.000,E,0,0,230394,,*0B\r\n"            // several systems
        "$GPGLL,1000.000,N,01000.000,E,123520,A*2D\r\n"                        // not read
        "$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,40000,M,46.9,M,,*57\r\n" // out of range
        "$GPRMC,123520.50,A,3330.000,S,07015.000,W,0,0,150520,,*3D\r\n"
        "$GPRMC,123521,V,,,,,,,150520,,*34\r\n"                                 // no fix
        "$GPGGA,123522,,,,,0,00,,,M,,M,,*63\r\n"                                // empty altitude
        "$GPRMC,000000,A,0000.000,N,00000.000,E,0,0,150599*1C\r\n"
        "$PGRME,15.0,M,45.0,M,25.0,M*1C\r\n";
    lesen_text("l.nmea", log, "NMEA");
    ASSERT_EQ(max(), 4);
    struct P { double lat, lon; int32_t time; int16_t alt, seg, trk; };
    // A point takes the altitude of the GGA sentence of its own fix (the same UTC time, before
    // or after it); without one the altitude known before it.
    const std::vector<P> erwartet = {
        {48 + 7.0 / 60, 11 + 31.0 / 60, sek(1994, 3, 23, 12, 35, 18), keine, -1, 1},
        {48 + 7.038 / 60, 11 + 31.0 / 60, sek(1994, 3, 23, 12, 35, 19), 545, 0, 0},
        {10, 10, sek(1994, 3, 23, 12, 35, 20), 545, 0, 0},
        {-33.5, -70.25, sek(2020, 5, 15, 12, 35, 20), 545, 0, 0},
        {0, 0, sek(1999, 5, 15, 0, 0, 0), 0, -1, 0},
    };
    for (size_t i = 0; i < erwartet.size(); ++i) {
        SCOPED_TRACE(i);
        const draw::trackp_rec& p = tp(static_cast<int32_t>(i));
        EXPECT_NEAR(grad(p.lat), erwartet[i].lat, 3e-6); // single-precision minutes
        EXPECT_NEAR(grad(p.lon), erwartet[i].lon, 3e-6);
        EXPECT_EQ(p.time, erwartet[i].time);
        EXPECT_EQ(p.alt, erwartet[i].alt);
        EXPECT_EQ(p.seg_start, erwartet[i].seg);
        EXPECT_EQ(p.trk_start, erwartet[i].trk);
        EXPECT_EQ(p.pulse, keine);
        EXPECT_EQ(p.colour, 1);
    }
    EXPECT_TRUE(meldungen().empty());
}

TEST_F(TrackImportTest, NmeaLineEndsOfEveryKindReadAlike) {
    const std::vector<std::string> saetze = {
        "$GPRMC,100000,A,4807.038,N,01131.000,E,0,0,010621,,*1A",
        "$GPRMC,100001,A,4807.040,N,01131.002,E,0,0,010621,,*16",
        "$GPRMC,100002,A,4807.042,N,01131.004,E,0,0,010621,,*11"};
    for (const char* ende : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(ende)));
        draw::reset_state();
        std::string log;
        for (const std::string& s : saetze) log += s + ende;
        lesen_text("e.nmea", log, "NMEA");
        ASSERT_EQ(max(), 2);
        EXPECT_EQ(tp(2).time, sek(2021, 6, 1, 10, 0, 2));
    }
}

TEST_F(TrackImportTest, NmeaPositionsOnTheChosenDatumWhateverTheFormatShown) {
    const std::string log = "$GPRMC,100000,A,4807.038,N,01131.000,E,0,0,010621,,*1A\r\n";
    geo::pos_rec wgs;
    geo::koord_parse("", "E11\xB0" "31.000", "N48\xB0" "07.038", wgs, 1, geo::state().datum_wgs84);
    lesen_text("a.nmea", log, "NMEA");
    ASSERT_EQ(max(), 0);
    EXPECT_EQ(tp(0).lat, wgs.lat);
    EXPECT_EQ(tp(0).lon, wgs.lon);

    // Another datum chosen in the main window and a grid shown: the datum counts, not the format.
    geo::datum_select("European 1950", "");
    const int16_t ed50 = geo::state().datum;
    ASSERT_NE(ed50, geo::state().datum_wgs84);
    formats::form1_posform_setzen(3);
    geo::state().datum = ed50;
    geo::pos_rec ed;
    geo::koord_parse("", "E11\xB0" "31.000", "N48\xB0" "07.038", ed, 1, ed50);
    draw::reset_state();
    lesen(dir.file("a.nmea"), "NMEA");
    ASSERT_EQ(max(), 0);
    EXPECT_EQ(tp(0).lat, ed.lat);
    EXPECT_EQ(tp(0).lon, ed.lon);
    EXPECT_NE(ed.lat, wgs.lat);
}

TEST_F(TrackImportTest, NmeaSentenceWhoseFieldsDoNotReadIsPassedOver) {
    const std::string log =
        "$GPRMC,100000,A,4807.038,N,01131.000,E,0,0,010621,,*1A\r\n"
        "$GPRMC,10xx00,A,4807.038,N,01131.000,E,0,0,010621,,*1A\r\n"
        "$GPRMC,100002,A,4807.038,N,01131.000,E,0,0,010621,,*18\r\n";
    lesen_text("b.nmea", log, "NMEA");
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10240)});
    ASSERT_EQ(max(), 1);
    EXPECT_EQ(tp(1).time, sek(2021, 6, 1, 10, 0, 2));

    // An empty date in a sentence with a position, and no usable sentence at all.
    draw::reset_state();
    boxes.boxes().asked.clear();
    lesen_text("c.nmea", "$GPRMC,100000,A,4807.038,N,01131.000,E,0,0,,,*1E\r\n", "NMEA");
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10240)});
    EXPECT_EQ(max(), -1);
    draw::reset_state();
    boxes.boxes().asked.clear();
    lesen_text("d.nmea", std::string(1, '\0') + "\xff garbage\r\n$GPGGA\r\n$GPRMC\r\n", "NMEA");
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(max(), -1);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " 0"));
}

TEST_F(TrackImportTest, NmeaLogWithDamagedSentencesBetweenGoodFixes) {
    // A sentence with a damaged time, one with a damaged date whose GGA follows it, one with
    // an empty date: each is passed over without cutting the segment; the fixes after them,
    // also those whose GGA comes late, are read.
    lesen(std::string(PELMORO_TEST_DATA) + "/nmea/damaged.nmea", "NMEA");
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10001, 3)});
    ASSERT_EQ(max(), 3);
    struct P { double lat, lon; int32_t time; int16_t alt, seg, trk; };
    const std::vector<P> erwartet = {
        {48 + 7.407 / 60, 11 + 32.593 / 60, sek(2021, 6, 1, 10, 0, 0), 500, -1, 1},
        {48 + 7.467 / 60, 11 + 32.653 / 60, sek(2021, 6, 1, 10, 0, 20), 520, 0, 0},
        {48 + 7.647 / 60, 11 + 32.833 / 60, sek(2021, 6, 1, 10, 0, 50), 550, 0, 0},
        {48 + 7.707 / 60, 11 + 32.893 / 60, sek(2021, 6, 1, 10, 1, 10), 550, -1, 0}, // after no fix
    };
    for (size_t i = 0; i < erwartet.size(); ++i) {
        SCOPED_TRACE(i);
        const draw::trackp_rec& p = tp(static_cast<int32_t>(i));
        EXPECT_NEAR(grad(p.lat), erwartet[i].lat, 3e-6);
        EXPECT_NEAR(grad(p.lon), erwartet[i].lon, 3e-6);
        EXPECT_EQ(p.time, erwartet[i].time);
        EXPECT_EQ(p.alt, erwartet[i].alt);
        EXPECT_EQ(p.seg_start, erwartet[i].seg);
        EXPECT_EQ(p.trk_start, erwartet[i].trk);
    }
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " 4"));
}

// Every field an RMC sentence gives is checked before it becomes a point: a position, date or
// time that cannot be what it says (a latitude over the pole, 75 minutes, day 32) makes the
// sentence damaged. It is passed over and counted, and the segment goes on.
TEST_F(TrackImportTest, NmeaFieldsThatCannotBeWhatTheySayMakeTheSentenceDamaged) {
    const std::string vorher = "$GPRMC,100000,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*1A\r\n";
    const std::string nachher = "$GPRMC,100002,A,4807.040,N,01131.002,E,0.0,0.0,010621,,*15\r\n";
    struct Fall {
        const char* was;
        const char* satz;
    };
    const Fall beschaedigt[] = {
        {"latitude of letters", "$GPRMC,100001,A,ABCD.EFGH,N,01131.000,E,0.0,0.0,010621,,*23"},
        {"a letter in the minutes", "$GPRMC,100001,A,48x7.038,N,01131.000,E,0.0,0.0,010621,,*53"},
        {"beyond the pole", "$GPRMC,100001,A,9907.038,N,01131.000,E,0.0,0.0,010621,,*17"},
        {"75 minutes", "$GPRMC,100001,A,4875.000,N,01131.000,E,0.0,0.0,010621,,*15"},
        {"longitude beyond the date line", "$GPRMC,100001,A,4807.038,N,20031.004,E,0.0,0.0,010621,,*1D"},
        {"latitude of one degree digit", "$GPRMC,100001,A,4.038,N,01131.000,E,0.0,0.0,010621,,*24"},
        {"two decimal points", "$GPRMC,100001,A,4807.03.8,N,01131.000,E,0.0,0.0,010621,,*35"},
        {"a sign", "$GPRMC,100001,A,-4807.038,N,01131.000,E,0.0,0.0,010621,,*36"},
        {"no minutes", "$GPRMC,100001,A,48,N,01131.000,E,0.0,0.0,010621,,*09"},
        {"hemisphere Q", "$GPRMC,100001,A,4807.038,Q,01131.000,E,0.0,0.0,010621,,*04"},
        {"hemisphere X", "$GPRMC,100001,A,4807.038,N,01131.000,X,0.0,0.0,010621,,*06"},
        {"hemisphere of two letters", "$GPRMC,100001,A,4807.038,NN,01131.000,E,0.0,0.0,010621,,*55"},
        {"day 32", "$GPRMC,100001,A,4807.038,N,01131.000,E,0.0,0.0,320621,,*1B"},
        {"month 13", "$GPRMC,100001,A,4807.038,N,01131.000,E,0.0,0.0,011321,,*1F"},
        {"day 0", "$GPRMC,100001,A,4807.038,N,01131.000,E,0.0,0.0,000621,,*1A"},
        {"29 February 2021", "$GPRMC,100001,A,4807.038,N,01131.000,E,0.0,0.0,290221,,*15"},
        {"31 June", "$GPRMC,100001,A,4807.038,N,01131.000,E,0.0,0.0,310621,,*18"},
        {"a short date", "$GPRMC,100001,A,4807.038,N,01131.000,E,0.0,0.0,10621,,*2B"},
        {"hour 25", "$GPRMC,250000,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*1C"},
        {"minute 61", "$GPRMC,106100,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*1D"},
        {"second 60", "$GPRMC,100060,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*1C"},
        {"a short time", "$GPRMC,10001,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*2B"},
        {"a fraction without point", "$GPRMC,1000015,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*2E"},
        {"ends before the longitude's hemisphere", "$GPRMC,100001,A,4807.038,N,01131.000*5A"},
        {"ends before the longitude", "$GPRMC,100001,A,4807.038,N*5A"},
        {"ends after the latitude", "$GPRMC,100001,A,4807.038"},
        {"an empty longitude hemisphere", "$GPRMC,100001,A,4807.038,N,01131.000,*76"},
    };
    for (const Fall& f : beschaedigt) {
        SCOPED_TRACE(f.was);
        neu_lesen_text("f.nmea", vorher + f.satz + "\r\n" + nachher, "NMEA");
        ASSERT_EQ(max(), 1);
        EXPECT_EQ(tp(1).time, sek(2021, 6, 1, 10, 0, 2));
        EXPECT_EQ(tp(1).seg_start, 0) << "the segment goes on";
        EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10240)});
    }

    // The edges of each range still read.
    struct Gut {
        const char* was;
        const char* satz;
        double lat, lon;
        int32_t time;
    };
    const Gut gut[] = {
        {"the pole", "$GPRMC,100001,A,9000.000,N,01131.000,E,0.0,0.0,010621,,*12", 90, 11 + 31.0 / 60,
         sek(2021, 6, 1, 10, 0, 1)},
        {"the date line", "$GPRMC,100001,A,4807.038,N,18000.000,W,0.0,0.0,010621,,*02", 48 + 7.038 / 60, -180,
         sek(2021, 6, 1, 10, 0, 1)},
        {"29 February 2020", "$GPRMC,100001,A,4807.038,N,01131.000,E,0.0,0.0,290220,,*14", 48 + 7.038 / 60,
         11 + 31.0 / 60, sek(2020, 2, 29, 10, 0, 1)},
        {"the last second of a day", "$GPRMC,235959.999,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*0D",
         48 + 7.038 / 60, 11 + 31.0 / 60, sek(2021, 6, 1, 23, 59, 59)},
        {"minutes without decimals", "$GPRMC,100001,A,4807,N,01131.000,E,0.0,0.0,010621,,*0E", 48 + 7.0 / 60,
         11 + 31.0 / 60, sek(2021, 6, 1, 10, 0, 1)},
        {"one decimal", "$GPRMC,100001,A,4807.5,N,01131.000,E,0.0,0.0,010621,,*15", 48 + 7.5 / 60, 11 + 31.0 / 60,
         sek(2021, 6, 1, 10, 0, 1)},
    };
    for (const Gut& g : gut) {
        SCOPED_TRACE(g.was);
        neu_lesen_text("g.nmea", vorher + g.satz + "\r\n" + nachher, "NMEA");
        ASSERT_EQ(max(), 2);
        EXPECT_NEAR(grad(tp(1).lat), g.lat, 3e-6);
        EXPECT_NEAR(grad(tp(1).lon), g.lon, 3e-6);
        EXPECT_EQ(tp(1).time, g.time);
        EXPECT_TRUE(meldungen().empty()) << testing::PrintToString(meldungen());
    }
}

// A sentence whose checksum is given and does not match is passed over as if it were not
// there: an RMC gives no point and does not cut the segment, a GGA gives no altitude. The
// hexadecimal digits may be small letters; a sentence without a checksum reads as one with a
// good one.
const char* const nmea_pruefsummen =
    "$GPGGA,100000,4807.038,N,01131.000,E,1,08,0.9,500.0,M,46.9,M,,*4E\r\n"
    "$GPRMC,100000,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*1a\r\n"      // small letters
    "$GPRMC,100001,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*41\r\n"      // wrong
    "$GPRMC,100002,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*18\r\n"
    "$GPGGA,100002,4807.038,N,01131.000,E,1,08,0.9,999.0,M,46.9,M,,*1A\r\n" // wrong
    "$GPRMC,100003,A,4807.038,N,01131.000,E,0.0,0.0,010621,, \r\n"        // none
    "$GPGGA,100004,4807.038,N,01131.000,E,1,08,0.9,520.0,M,46.9,M,,*48\r\n"
    "$GPRMC,100004,V,,,,,0.0,0.0,010621,,*6A\r\n"                         // no fix, wrong
    "$GPRMC,100005,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*1F  \r\n"
    "$GPRMC,100006,A,4807.038,N,01131.000,E,0.0,0.0,010621,,*1\r\n";      // one digit

TEST_F(TrackImportTest, NmeaSentencesWhoseChecksumDoesNotMatchArePassedOver) {
    lesen_text("p.nmea", nmea_pruefsummen, "NMEA");
    ein_segment({sek(2021, 6, 1, 10, 0, 0), sek(2021, 6, 1, 10, 0, 2), sek(2021, 6, 1, 10, 0, 3),
                 sek(2021, 6, 1, 10, 0, 5)},
                {500, 500, 500, 520});
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10001, 4)});
}

TEST_F(TrackImportTest, NmeaChecksumsPassedOverAsGpsbabelPassesThemOver) {
    if (!gpsbabel_da()) GTEST_SKIP() << "gpsbabel not installed";
    dir.write("p.nmea", nmea_pruefsummen);
    const std::string cmd = "gpsbabel -t -i nmea -f '" + dir.file("p.nmea") + "' -o gpx -F '" + dir.file("p.gpx") +
                            "' 2>'" + dir.file("p.err") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // GPSBabel names each sentence it ignores for its checksum.
    const std::string fehler = dir.read("p.err");
    int32_t ignoriert = 0;
    for (size_t p = fehler.find("Ignoring sentence"); p != std::string::npos; p = fehler.find("Ignoring sentence", p + 1))
        ++ignoriert;
    lesen(dir.file("p.nmea"), "NMEA");
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10001, ignoriert)});
    EXPECT_EQ(ignoriert, 4);
}

// Fields that pass the check can still be refused by the position reading itself (here on a
// datum whose ellipsoid gives no place beyond 45 degrees): such a sentence is passed over and
// counted like a damaged one, and the reading goes on.
TEST_F(TrackImportTest, NmeaPositionThePositionReadingRefusesIsPassedOver) {
    geo::datum_rec kaputt = geo::state().datum_tab.at(static_cast<size_t>(geo::state().datum_wgs84));
    kaputt.name = "Broken";
    kaputt.e2 = 2;
    geo::state().datum_tab.push_back(kaputt);
    geo::state().datum_liste.push_back(kaputt.name);
    geo::state().datum = static_cast<int16_t>(geo::state().datum_tab.size() - 1);
    lesen_text("r.nmea",
               "$GPRMC,100000,A,1000.000,N,01131.000,E,0.0,0.0,010621,,*1B\r\n"
               "$GPRMC,100001,A,4800.000,N,01131.000,E,0.0,0.0,010621,,*17\r\n"
               "$GPRMC,100002,A,1100.000,N,01131.000,E,0.0,0.0,010621,,*18\r\n",
               "NMEA");
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10240)});
    ASSERT_EQ(max(), 1);
    EXPECT_EQ(tp(1).time, sek(2021, 6, 1, 10, 0, 2));
    EXPECT_EQ(tp(1).seg_start, 0);
}

TEST_F(TrackImportTest, NmeaWrittenByGpsbabel) {
    if (!gpsbabel("nmea", "babel.nmea")) GTEST_SKIP() << "gpsbabel not installed";
    lesen(dir.file("babel.nmea"), "NMEA");
    ASSERT_EQ(max(), static_cast<int32_t>(gpx_punkte.size()) - 1);
    for (size_t i = 0; i < gpx_punkte.size(); ++i) {
        SCOPED_TRACE(i);
        const draw::trackp_rec& p = tp(static_cast<int32_t>(i));
        EXPECT_NEAR(grad(p.lat), gpx_punkte[i].lat, 1e-5); // minutes with three decimals
        EXPECT_NEAR(grad(p.lon), gpx_punkte[i].lon, 1e-5);
        EXPECT_EQ(p.time, gpx_punkte[i].time);
    }
    // GPSBabel writes each GGA after its RMC: paired by their time, every point has its own
    // altitude.
    EXPECT_EQ(tp(0).alt, 520);
    EXPECT_EQ(tp(1).alt, 522);
    EXPECT_EQ(tp(2).alt, 12);
    EXPECT_EQ(tp(3).alt, 500);
    EXPECT_EQ(tp(4).alt, 510);
}

TEST_F(TrackImportTest, NmeaLogsWithGgaBeforeOrAfterRmcGiveEachPointItsAltitude) {
    // GPSBabel's log of the source track (RMC first), and the same log with each GGA moved
    // before its RMC and sent by a receiver of several satellite systems ($GN).
    for (const char* name : {"rmc_first.nmea", "gga_first.nmea"}) {
        SCOPED_TRACE(name);
        draw::reset_state();
        boxes.boxes().asked.clear();
        lesen(std::string(PELMORO_TEST_DATA) + "/nmea/" + name, "NMEA");
        ASSERT_EQ(max(), static_cast<int32_t>(gpx_punkte.size()) - 1);
        const int16_t hoehe[] = {520, 522, 12, 500, 510};
        for (size_t i = 0; i < gpx_punkte.size(); ++i) {
            SCOPED_TRACE(i);
            const draw::trackp_rec& p = tp(static_cast<int32_t>(i));
            EXPECT_NEAR(grad(p.lat), gpx_punkte[i].lat, 1e-5);
            EXPECT_NEAR(grad(p.lon), gpx_punkte[i].lon, 1e-5);
            EXPECT_EQ(p.time, gpx_punkte[i].time);
            EXPECT_EQ(p.alt, hoehe[i]);
        }
        EXPECT_TRUE(meldungen().empty());
    }
}

TEST_F(TrackImportTest, NmeaTalkersAndFixesWithoutTheirGga) {
    const std::string log =
        "$GLRMC,100000,A,4800.000,N,01100.000,E,0,0,010621,,*08\r\n" // its GGA follows
        "$GLGGA,100000,4800.000,N,01100.000,E,1,08,0.9,100.0,M,46.9,M,,*58\r\n"
        "$GARMC,100001,A,4800.000,N,01100.000,E,0,0,010621,,*04\r\n" // no GGA of its own
        "$GBGGA,100002,4800.000,N,01100.000,E,1,08,0.9,102.0,M,46.9,M,,*56\r\n"
        "$GBRMC,100002,A,4800.000,N,01100.000,E,0,0,010621,,*04\r\n"
        "$BDGGA,100003,4800.000,N,01100.000,E,1,08,0.9,103.0,M,46.9,M,,*55\r\n" // no RMC: no point
        "$BDRMC,100004,A,4800.000,N,01100.000,E,0,0,010621,,*01\r\n" // the last line
        "$XXRMC,100005,A,4800.000,N,01100.000,E,0,0,010621,,*06\r\n" // no talker known
        "$GPRMCX,100005,A,4800.000,N,01100.000,E,0,0,010621,,*49\r\n";
    lesen_text("t.nmea", log, "NMEA");
    ein_segment({sek(2021, 6, 1, 10, 0, 0), sek(2021, 6, 1, 10, 0, 1), sek(2021, 6, 1, 10, 0, 2),
                 sek(2021, 6, 1, 10, 0, 4)},
                {100, 100, 102, 103});
}

// --- MapSource text ---

std::string mapsource(const std::string& grid, const std::string& datum, const std::string& body) {
    return "Grid\t" + grid + "\r\nDatum\t" + datum + "\r\n\r\n" + body;
}

TEST_F(TrackImportTest, MapsourceTrackpointsInEachDegreeFormat) {
    struct Case { const char* grid; const char* pos; };
    for (const Case& c : {Case{"Lat/Lon hddd.ddddd\xB0", "N47.12345 E8.54321"},
                          Case{"Lat/Lon hddd\xB0mm.mmm'", "N47 07.407 E8 32.593"},
                          Case{"Lat/Lon hddd\xB0mm'ss.s", "N47 07 24.4 E8 32 35.6"}}) {
        SCOPED_TRACE(c.grid);
        draw::reset_state();
        boxes.boxes().asked.clear();
        const int16_t posform_vorher = geo::state().posform;
        lesen_text("m.txt",
                   mapsource(c.grid, "WGS 84",
                             std::string("Trackpoint\t") + c.pos + "\t2021-06-01 10:20:30 (UTC+2)\t403 m\t\t\t\r\n"),
                   "Mapsource");
        ASSERT_EQ(max(), 0);
        EXPECT_NEAR(grad(tp(0).lat), 47.12345, 2e-5);
        EXPECT_NEAR(grad(tp(0).lon), 8.54321, 2e-5);
        EXPECT_EQ(tp(0).time, sek(2021, 6, 1, 8, 20, 30));
        EXPECT_EQ(tp(0).alt, 403);
        EXPECT_EQ(geo::state().posform, posform_vorher); // the main window's format is back
        EXPECT_TRUE(meldungen().empty());
    }
}

TEST_F(TrackImportTest, MapsourceSegmentsTracksTimesAndAltitudes) {
    app::state().zeitzone_liste = "+1";
    const std::string body =
        "Header\tName\tStart Time\r\n\r\n"
        "Track\tT1\t\r\n\r\n"
        "Header\tPosition\tTime\tAltitude\r\n\r\n"
        "Trackpoint\tN47 07.407 E8 07.407\t2021-06-01 10:00:00\t1000 ft\t\r\n"
        "Trackpoint\tS47 07.407 W8 07.407\t2021-06-01 10:00:10 (UTC-05:00)\t12.5 m\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\tnot a date\t\r\n"
        "\r\n"
        "Track\tT2\t\r\n"
        "Trackpoint\tN2 00.000 E2 00.000\t2021-06-01 17:59:59 (UTC+0)\t13.5 m\r\n"
        "\r\n"
        "Trackpoint\tN3 00.000 E3 00.000\t2021-06-02 02:00:00 (UTC+0)\t-5 m\r\n"
        "Trackpoint\tN4 00.000 E4 00.000\t2021-06-01 02:00:00 (UTC+0)\t-5 m\r\n";
    lesen_text("m.txt", mapsource("Lat/Lon hddd\xB0mm.mmm'", "WGS 84", body), "Mapsource");
    ASSERT_EQ(max(), 5);
    struct P { int32_t time; int16_t alt, seg, trk; };
    const std::vector<P> erwartet = {
        {sek(2021, 6, 1, 9, 0, 0), 305, -1, 1},    // local time by the rule "+1"
        {sek(2021, 6, 1, 15, 0, 10), 12, 0, 0},    // the zone note's hours
        {0, keine, 0, 0},                          // no time: a negative difference
        {sek(2021, 6, 1, 17, 59, 59), 14, -1, 1},  // the point before has no time
        {sek(2021, 6, 2, 2, 0, 0), -5, -1, 1},     // 8 hours and a second later
        {sek(2021, 6, 1, 2, 0, 0), -5, 0, 0},      // backwards never splits
    };
    for (size_t i = 0; i < erwartet.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tp(static_cast<int32_t>(i)).time, erwartet[i].time);
        EXPECT_EQ(tp(static_cast<int32_t>(i)).alt, erwartet[i].alt);
        EXPECT_EQ(tp(static_cast<int32_t>(i)).seg_start, erwartet[i].seg);
        EXPECT_EQ(tp(static_cast<int32_t>(i)).trk_start, erwartet[i].trk);
    }
    EXPECT_NEAR(grad(tp(1).lat), -(47 + 7.407 / 60), 3e-6);
    EXPECT_NEAR(grad(tp(1).lon), -(8 + 7.407 / 60), 3e-6);
}

// MapSource lets its user choose and order the columns of its export; the header line before
// the track points names them. The same tracks in the default order and with the columns in
// other orders (each track's points after a header of their own) read as the same points.
TEST_F(TrackImportTest, MapsourceColumnsInTheOrderTheirHeaderLinesName) {
    auto gelesen = [this](const char* datei) {
        draw::reset_state();
        boxes.boxes().asked.clear();
        lesen(std::string(PELMORO_TEST_DATA) + "/mapsource/" + datei, "Mapsource");
        EXPECT_TRUE(meldungen().empty()) << testing::PrintToString(meldungen());
        std::vector<draw::trackp_rec> v;
        for (int32_t i = 0; i <= max(); ++i) v.push_back(tp(i));
        return v;
    };
    app::state().zeitzone_liste = "+2";
    const std::vector<draw::trackp_rec> soll = gelesen("default_order.txt");
    ASSERT_EQ(soll.size(), 4u);
    EXPECT_NEAR(grad(soll[0].lat), 48 + 7.407 / 60, 3e-6);
    EXPECT_NEAR(grad(soll[0].lon), 11 + 32.593 / 60, 3e-6);
    EXPECT_EQ(soll[0].time, sek(2021, 6, 25, 10, 20, 30));
    EXPECT_EQ(soll[1].time, sek(2021, 6, 25, 10, 20, 40));
    EXPECT_EQ(soll[0].alt, 520);
    EXPECT_EQ(soll[2].seg_start, -1);
    EXPECT_EQ(soll[2].trk_start, 1);
    EXPECT_NEAR(grad(soll[3].lat), -(33 + 31.0 / 60), 3e-6);
    EXPECT_EQ(soll[3].alt, 403); // 1322 ft

    const std::vector<draw::trackp_rec> ist = gelesen("reordered.txt");
    ASSERT_EQ(ist.size(), soll.size());
    for (size_t i = 0; i < soll.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ist[i].lat, soll[i].lat);
        EXPECT_EQ(ist[i].lon, soll[i].lon);
        EXPECT_EQ(ist[i].time, soll[i].time);
        EXPECT_EQ(ist[i].alt, soll[i].alt);
        EXPECT_EQ(ist[i].seg_start, soll[i].seg_start);
        EXPECT_EQ(ist[i].trk_start, soll[i].trk_start);
    }
}

// A track points' header names their columns, also when the user hid some of them: a column
// it does not name is absent (no altitude taken from the depth, no section lost for a missing
// altitude). Before any header, and after one in another language, the fixed places hold.
TEST_F(TrackImportTest, MapsourceTrackHeaderNamesItsColumnsAlsoWhenItNamesFewer) {
    struct Fall {
        const char* was;
        std::string kopf, linie;
        int16_t hoehe;
    };
    const std::string fest = "Trackpoint\tN47 07.407 E8 07.407\t2021-06-01 10:00:00 (UTC+0)\t12 m\t0 m\r\n";
    const std::vector<Fall> faelle = {
        {"no header", "", fest, 12},
        {"another language's header", "Header\tPosici\xf3n\tHora\tAltitud\r\n", fest, 12},
        {"an export without the altitude", "Header\tPosition\tTime\tDepth\tTemperature\r\n",
         "Trackpoint\tN47 07.407 E8 07.407\t2021-06-01 10:00:00 (UTC+0)\t0 m\t15 \xb0" "C\r\n", keine},
        {"time first, no altitude", "Header\tTime\tPosition\r\n",
         "Trackpoint\t2021-06-01 10:00:00 (UTC+0)\tN47 07.407 E8 07.407\r\n", keine},
        {"other letter case", "Header\tposition\tTIME\tAltitude\r\n", fest, 12},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        neu_lesen_text("m.txt", mapsource("Lat/Lon hddd\xB0mm.mmm'", "WGS 84", f.kopf + f.linie), "Mapsource");
        EXPECT_TRUE(meldungen().empty()) << testing::PrintToString(meldungen());
        ASSERT_EQ(max(), 0);
        EXPECT_NEAR(grad(tp(0).lat), 47 + 7.407 / 60, 3e-6);
        EXPECT_NEAR(grad(tp(0).lon), 8 + 7.407 / 60, 3e-6);
        EXPECT_EQ(tp(0).time, sek(2021, 6, 1, 10, 0, 0));
        EXPECT_EQ(tp(0).alt, f.hoehe);
    }
}

// A header that names known columns but not the position: its points are passed over and
// counted; the box says that their header lacks the position column. The next track, under a
// header with the position, is read.
TEST_F(TrackImportTest, MapsourceTrackPointsUnderAHeaderWithoutThePositionAreCounted) {
    struct Fall {
        int zeilen;
        std::string text;
    };
    for (const Fall& f : {Fall{1, app::res_txt(10244)}, Fall{42, app::res_txt(10243, 42)}}) {
        SCOPED_TRACE(f.zeilen);
        std::string body = "Track\tT1\r\n\r\nHeader\tTime\tAltitude\r\n\r\n";
        for (int i = 0; i < f.zeilen; ++i) body += "Trackpoint\t2021-06-01 10:00:00 (UTC+0)\t12 m\r\n";
        body += "\r\nTrack\tT2\r\n\r\nHeader\tPosition\tTime\r\n\r\n"
                "Trackpoint\tS1 30.000 W2 15.000\t2021-06-01 11:00:00 (UTC+0)\r\n";
        neu_lesen_text("m.txt", mapsource("Lat/Lon hddd\xB0mm.mmm'", "WGS 84", body), "Mapsource");
        ASSERT_EQ(max(), 0);
        EXPECT_NEAR(grad(tp(0).lat), -1.5, 3e-6);
        EXPECT_EQ(tp(0).time, sek(2021, 6, 1, 11, 0, 0));
        EXPECT_EQ(tp(0).alt, keine);
        EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("m.txt") + "\r\n" + f.text});
    }
}

// An altitude that does not fit is none; a date, time or zone note that gives no time the
// track can hold is no time. The point is kept, the reading goes on, and the closing message
// counts the points without their time.
TEST_F(TrackImportTest, MapsourceValuesOutOfRangeKeepThePoint) {
    const std::string body =
        "Trackpoint\tN1 00.000 E1 00.000\t2021-06-01 10:00:00 (UTC+0)\t40000 m\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\t2021-06-01 10:00:01 (UTC+0)\t-200000 ft\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\t31/12/9999 23:59:59\t1 m\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\t2021-06-01 10:00:03 (UTC+99999)\t1 m\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\t1900-01-01 00:00:00 (UTC+0)\t1 m\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\t2021-06-01 10:00:05 (UTC+1)\t2 m\r\n";
    lesen_text("m.txt", mapsource("Lat/Lon hddd\xB0mm.mmm'", "WGS 84", body), "Mapsource");
    ein_segment({sek(2021, 6, 1, 10, 0, 0), sek(2021, 6, 1, 10, 0, 1), 0, 0, 0, sek(2021, 6, 1, 9, 0, 5)},
                {keine, keine, 1, 1, 1, 2});
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("m.txt") + "\r\n" + app::res_txt(9050, 3)});

    // One such point is said as one.
    neu_lesen_text("n.txt",
               mapsource("Lat/Lon hddd\xB0mm.mmm'", "WGS 84",
                         "Trackpoint\tN1 00.000 E1 00.000\t2021-06-01 10:00:03 (UTC+99999)\t1 m\r\n"),
               "Mapsource");
    ASSERT_EQ(max(), 0);
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("n.txt") + "\r\n" + app::res_txt(10245)});
}

// A point line whose position does not read (a time in its place, no hemisphere letters, a
// number that is none or beyond its range) gives no point and does not end the segment; the
// end of the reading says how many such lines were passed over.
TEST_F(TrackImportTest, MapsourceLinesWithoutAPositionAreCountedAndGiveNoPoint) {
    const char* falsch[] = {
        "", "2021-06-01 10:00:00", "N47 07.407", "E8 07.407 N47 07.407", "47 07.407 8 07.407",
        "N47 0x.407 E8 07.407", "S91 00.000 E8 00.000", "N47 07.407 E180 00.001",
        "N47 60.000 E8 07.407", "N47 07.407 E8 99.000", "N-47 07.407 E8 07.407", "N47 07.407 E+8 07.407",
    };
    std::string body = "Trackpoint\tN47 07.407 E8 07.407\t2021-06-01 10:00:00 (UTC+0)\t1 m\r\n";
    for (const char* p : falsch) body += std::string("Trackpoint\t") + p + "\t2021-06-01 10:00:05 (UTC+0)\t2 m\r\n";
    body += "Trackpoint\tS1 30.000 W2 15.000\t2021-06-01 10:00:10 (UTC+0)\t3 m\r\n";
    lesen_text("m.txt", mapsource("Lat/Lon hddd\xB0mm.mmm'", "WGS 84", body), "Mapsource");
    ASSERT_EQ(max(), 1);
    EXPECT_EQ(tp(0).alt, 1);
    EXPECT_EQ(tp(1).alt, 3);
    EXPECT_NEAR(grad(tp(1).lat), -1.5, 3e-6);
    EXPECT_NEAR(grad(tp(1).lon), -2.25, 3e-6);
    EXPECT_EQ(tp(1).seg_start, 0);
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("m.txt") + "\r\n" +
                                                    app::res_txt(10030, static_cast<int>(std::size(falsch)))});

    // One such line is said as one.
    neu_lesen_text("n.txt",
               mapsource("Lat/Lon hddd\xB0mm.mmm'", "WGS 84",
                         "Trackpoint\tN47 60.000 E8 07.407\t2021-06-01 10:00:05 (UTC+0)\t2 m\r\n"),
               "Mapsource");
    EXPECT_EQ(max(), -1);
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("n.txt") + "\r\n" + app::res_txt(10242)});
}

TEST_F(TrackImportTest, MapsourceOnTheFilesDatum) {
    geo::datum_select("European 1950", "");
    const int16_t ed50 = geo::state().datum;
    geo::state().datum = geo::state().datum_wgs84;
    geo::pos_rec erwartet;
    geo::koord_parse("", "E8\xB0" "07.407", "N47\xB0" "07.407", erwartet, 1, ed50);
    lesen_text("m.txt",
               mapsource("Lat/Lon hddd\xB0mm.mmm'", "European 1950",
                         "Trackpoint\tN47 07.407 E8 07.407\t2021-06-01 10:00:00 (UTC+0)\t1 m\r\n"),
               "Mapsource");
    ASSERT_EQ(max(), 0);
    EXPECT_EQ(tp(0).lat, erwartet.lat);
    EXPECT_EQ(tp(0).lon, erwartet.lon);
    EXPECT_EQ(geo::state().datum, geo::state().datum_wgs84); // chosen again at the end
}

TEST_F(TrackImportTest, MapsourceRefusals) {
    struct Case { const char* name; std::string content; int text; };
    for (const Case& c : {
             Case{"no grid", "Lat/Lon hddd.ddddd\xB0\r\nDatum\tWGS 84\r\nTrackpoint\tN1 E1\t\t\r\n", 2430},
             Case{"utm", "Grid\tUTM\r\nDatum\tWGS 84\r\nTrackpoint\t32U 1 2\t\t\r\n", 2470},
             Case{"no datum", "Grid\thddd.ddddd\xB0\r\nHeader\tWGS 84\r\nTrackpoint\tN1 E1\t\t\r\n", 2430},
             Case{"one line", "Grid\thddd.ddddd\xB0", 2430},
             Case{"empty", "", 2430},
         }) {
        SCOPED_TRACE(c.name);
        draw::reset_state();
        boxes.boxes().asked.clear();
        formats::form1_posform_setzen(3);
        const int16_t posform = geo::state().posform, datum = geo::state().datum;
        lesen_text("r.txt", c.content, "Mapsource");
        EXPECT_EQ(max(), -1);
        EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("r.txt") + "\r\n" + app::res_txt(c.text)});
        EXPECT_EQ(geo::state().posform, posform);
        EXPECT_EQ(geo::state().datum, datum);
    }
}

TEST_F(TrackImportTest, CutAndGarbledMapsourceAndNmeaFilesNeverCrash) {
    const std::string ms = mapsource("Lat/Lon hddd\xB0mm.mmm'", "WGS 84",
                                     "Trackpoint\tN47 07.407 E8 07.407\t2021-06-01 10:00:00 (UTC+2)\t1000 ft\r\n"
                                     "Trackpoint\tS47 07.407 W8 07.407\t2021-06-01 10:00:10\t12.5 m\r\n");
    const std::string nmea = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
                             "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
    std::string muell;
    for (int i = 0; i < 600; ++i) muell.push_back(static_cast<char>((i * 37 + 11) % 256));
    struct Fall { const char* key; std::string text; };
    for (const Fall& f : {Fall{"Mapsource", ms}, Fall{"NMEA", nmea}}) {
        SCOPED_TRACE(f.key);
        for (const std::string& t : {f.text, f.text.substr(0, 40) + muell, muell}) {
            for (size_t n = 0; n <= t.size(); n += 3) {
                draw::reset_state();
                boxes.boxes().asked.clear();
                lesen_text("cut.txt", t.substr(0, n), f.key);
                EXPECT_LE(max(), 1);
                EXPECT_EQ(static_cast<int32_t>(draw::state().trackp.size()), max() + 1);
            }
        }
    }
}

TEST_F(TrackImportTest, MapsourceWrittenByGpsbabel) {
    if (!gpsbabel("garmin_txt,date=yyyy-mm-dd,time=HH:mm:ss,utc=2", "babel.txt"))
        GTEST_SKIP() << "gpsbabel not installed";
    lesen(dir.file("babel.txt"), "Mapsource");
    ASSERT_EQ(max(), static_cast<int32_t>(gpx_punkte.size()) - 1);
    for (size_t i = 0; i < gpx_punkte.size(); ++i) {
        SCOPED_TRACE(i);
        const draw::trackp_rec& p = tp(static_cast<int32_t>(i));
        EXPECT_NEAR(grad(p.lat), gpx_punkte[i].lat, 1e-5);
        EXPECT_NEAR(grad(p.lon), gpx_punkte[i].lon, 1e-5);
    }
    EXPECT_EQ(tp(0).alt, 520);
    EXPECT_EQ(tp(1).alt, 522);
    EXPECT_EQ(tp(3).seg_start, -1); // the second track
    EXPECT_EQ(tp(4).seg_start, 0);
    EXPECT_TRUE(meldungen().empty()) << testing::PrintToString(meldungen());
}

TEST_F(TrackImportTest, MapsourceTimesWrittenByGpsbabelInLocalTime) {
    // GPSBabel writes the times two hours on without a zone note: with the rule "+2" they
    // read back as the UTC times of the source.
    if (!gpsbabel("garmin_txt,date=yyyy-mm-dd,time=HH:mm:ss,utc=2", "babel.txt"))
        GTEST_SKIP() << "gpsbabel not installed";
    app::state().zeitzone_liste = "+2";
    lesen(dir.file("babel.txt"), "Mapsource");
    ASSERT_EQ(max(), static_cast<int32_t>(gpx_punkte.size()) - 1);
    for (size_t i = 0; i < gpx_punkte.size(); ++i) EXPECT_EQ(tp(static_cast<int32_t>(i)).time, gpx_punkte[i].time) << i;
}

TEST_F(TrackImportTest, MapsourceDatesDayFirstAsGpsbabelWritesThem) {
    // GPSBabel's default date form dd/mm/yyyy, written two hours on (the rule "+2"): every
    // point keeps its time.
    app::state().zeitzone_liste = "+2";
    lesen(std::string(PELMORO_TEST_DATA) + "/mapsource/track_ddmmyyyy.txt", "Mapsource");
    ASSERT_EQ(max(), static_cast<int32_t>(gpx_punkte.size()) - 1);
    for (size_t i = 0; i < gpx_punkte.size(); ++i) EXPECT_EQ(tp(static_cast<int32_t>(i)).time, gpx_punkte[i].time) << i;
    EXPECT_TRUE(meldungen().empty()) << testing::PrintToString(meldungen());
}

TEST_F(TrackImportTest, MapsourceDayFirstDatesAndTimesThatCannotBeRead) {
    app::state().zeitzone_liste = "+0";
    const std::string body =
        "Trackpoint\tN1 00.000 E1 00.000\t01/06/2021 10:20:30 \t1 m\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\t02.06.2021 10:20:31 (UTC+2)\t1 m\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\t2021-06-03 10:20:32\t1 m\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\t03/06/2021\t1 m\r\n"
        "Trackpoint\tN1 00.000 E1 00.000\t\t1 m\r\n"                      // no time: not counted
        "Trackpoint\tN1 00.000 E1 00.000\t6/3/2021 1:20:30 PM\t1 m\r\n"   // not read
        "Trackpoint\tN1 00.000 E1 00.000\t31/02/2021 10:00:00\t1 m\r\n";  // no such day
    lesen_text("m.txt", mapsource("Lat/Lon hddd\xB0mm.mmm'", "WGS 84", body), "Mapsource");
    ASSERT_EQ(max(), 6);
    const int32_t erwartet[] = {sek(2021, 6, 1, 10, 20, 30), sek(2021, 6, 2, 8, 20, 31), sek(2021, 6, 3, 10, 20, 32),
                                sek(2021, 6, 3, 0, 0, 0), 0, 0, 0};
    for (int32_t i = 0; i <= 6; ++i) EXPECT_EQ(tp(i).time, erwartet[i]) << i;
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("m.txt") + "\r\n" + app::res_txt(9050, "2")});
}

TEST_F(TrackImportTest, MapsourceWrittenByGpsbabelWithItsDefaultDates) {
    if (!gpsbabel("garmin_txt,utc=0", "babel.txt")) GTEST_SKIP() << "gpsbabel not installed";
    app::state().zeitzone_liste = "+0";
    lesen(dir.file("babel.txt"), "Mapsource");
    ASSERT_EQ(max(), static_cast<int32_t>(gpx_punkte.size()) - 1);
    for (size_t i = 0; i < gpx_punkte.size(); ++i) EXPECT_EQ(tp(static_cast<int32_t>(i)).time, gpx_punkte[i].time) << i;
    EXPECT_TRUE(meldungen().empty()) << testing::PrintToString(meldungen());
}

// --- 3Dfield ---

TEST_F(TrackImportTest, ThreeDFieldTableByteForByte) {
    for (char dezimal : {'.', ','}) {
        SCOPED_TRACE(dezimal);
        platform::locale().decimal = dezimal;
        track_setzen({punkt(semi(47.5), semi(8.25), 1, ""), punkt(semi(-33.123456), semi(-70.000004), 2, "$D 12.4 m"),
                      punkt(semi(0), semi(179.999999), 3, "$D   41 ft"), punkt(1, 2, 4, "$Depth"), punkt(-1, -2, 4, "$D 0 m"),
                      punkt(1, 2, 5, "D 3 m")});
        model::save_state().track_geaendert = true;
        ASSERT_TRUE(schreiben(dir.file("z.txt"), "", "3Dfield"));
        EXPECT_EQ(dir.read("z.txt"),
                  "8.25000\t47.50000\t0.5\r\n"
                  "-70.00000\t-33.12346\t12.4\r\n"
                  "180.00000\t0.00000\t12.50\r\n"
                  "0.00000\t0.00000\t\r\n"
                  "0.00000\t0.00000\t0\r\n"
                  "0.00000\t0.00000\t0.5\r\n");
        // The table keeps neither times nor texts: the track still counts as changed.
        EXPECT_TRUE(model::save_state().track_geaendert);
    }
    platform::locale().decimal = '.';
}

TEST_F(TrackImportTest, ThreeDFieldOfTheMarkedRangeAndOfNoPoints) {
    track_setzen({punkt(semi(1), semi(2), 1), punkt(semi(3), semi(4), 2), punkt(semi(5), semi(6), 3)});
    app::state().mark_von = 1;
    app::state().mark_bis = 1;
    ASSERT_TRUE(schreiben(dir.file("b.txt"), "B", "3Dfield"));
    EXPECT_EQ(dir.read("b.txt"), "4.00000\t3.00000\t0.5\r\n");
    draw::reset_state();
    ASSERT_TRUE(schreiben(dir.file("e.txt"), "", "3Dfield"));
    EXPECT_EQ(dir.read("e.txt"), "");
}

TEST_F(TrackImportTest, ImportOnlyFormatsCannotBeWrittenAndExportOnlyNotRead) {
    track_setzen({punkt(1, 2, 3)});
    for (const char* key : {"Forerunner", "NMEA", "Mapsource"}) {
        SCOPED_TRACE(key);
        boxes.boxes().asked.clear();
        EXPECT_FALSE(schreiben(dir.file("n.x"), "", key));
        EXPECT_FALSE(platform::file_exists(dir.file("n.x")));
        EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2480, dir.file("n.x"))});
    }
    boxes.boxes().asked.clear();
    lesen_text("z.txt", "1\t2\t3\r\n", "3Dfield");
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2480, dir.file("z.txt"))});
    EXPECT_EQ(max(), 0);
}

} // namespace
