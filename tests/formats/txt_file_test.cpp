// The own text waypoint file: the writer's layout against golden files, the choice of
// waypoints and routes, aborts; the reader on the writer's files in several position formats,
// datums and separators, and on hand-edited files (quotes, column order, routes on one line,
// line ends), and its refusals.
#include "app/restxt.h"
#include "formats/txt_file.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// Loads an expected file from the txt folder under PELMORO_TEST_DATA. A failed read is recorded as
// a failure with the file's name, but the caller runs on: a function that returns a value can't
// use the ASSERT macros.
std::string golden(const std::string& name) {
    std::string d;
    EXPECT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/txt/" + name, d)) << name;
    return d;
}

// Fixture that pins the global settings the writer and reader depend on, so that the layout
// compared with the golden files doesn't hang on what an earlier test left behind.
class TxtFileTest : public FormatsTest {
protected:
    // The base SetUp goes first, so nothing it prepares can overwrite the values set here. The
    // name length of 6 decides the width of the name column: "LONE" is written as "LONE  ".
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "PELmoro";
        app::state().gps_name_len = 6;
        app::state().einheit_dist_text = "km";
        app::state().einheit_speed_text = "km/h";
        app::state().fakt_dist = 1000;
        app::state().fakt_speed = 1000;
    }

    // Two waypoints (a comment with ";" and one with a key tag) and one route with a leg
    // speed and a course correction.
    void liste() {
        // add_wp returns the index of the new waypoint, through which the remaining fields are
        // filled in. Only MILL gets a time, symbol, mode and altitude, so SYD covers a row with
        // the defaults.
        int32_t i = add_wp("MILL", "Old mill; river", 47.5, 8.25);
        auto& m = model::state();
        m.wayp[i].time = 1000;
        m.wayp[i].symbol = 18;
        m.wayp[i].mode = 1;
        m.wayp[i].alt = 512;
        i = add_wp("SYD", "@ABC harbour", 47.6, 8.4);
        add_rows();
        model::route_rec r;
        r.name = model::route_name_fix("Tour");
        // Each key ends with "$". The second point's key is its name plus the tag that opens its
        // comment, SYD and @ABC, so changing that comment means changing the key too.
        r.keys = "MILL$SYD@ABC$";
        // One "$"-ended field per route point, in the order of the keys: "$50$" is empty for MILL
        // and 50 for SYD. The next two strings are built the same way, "$$" being two empty
        // fields.
        r.speeds = "$50$";
        r.korr = "$10$";
        r.instr = "$$";
        m.route = {r};
        // The highest route index, not a count: 0 stands for one route. It has to be kept in step
        // with the vector by hand.
        m.route_max = 0;
    }
    // Trenn picks the separator: 0 tab, 1 semicolon, 2 comma. Zeitf picks the time column: 0 plain
    // seconds, 1 date and time.
    void optionen(int16_t trenn, int16_t zeitf) {
        app::state().selfil.Trenn = trenn;
        app::state().selfil.Zeitf = zeitf;
    }
};

// "WR" writes waypoints and routes. Only such a complete export reports OK, and the changed flag
// must be down afterwards. The counts shown are two waypoints and one route.
TEST_F(TxtFileTest, GoldenTabDegreesMinutesSeconds) {
    liste();
    optionen(0, 0);
    ASSERT_TRUE(schreiben(dir.file("a.txt"), "WR"));
    EXPECT_EQ(dir.read("a.txt"), golden("tab_dm_seconds.txt"));
    EXPECT_FALSE(model::state().wayp_geaendert);
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 1"));
}

TEST_F(TxtFileTest, GoldenSemicolonDecimalDegreesDates) {
    liste();
    geo::state().posform = 0;
    optionen(1, 1);
    EXPECT_FALSE(schreiben(dir.file("b.txt"), "W")) << "a partial export reports no OK";
    EXPECT_EQ(dir.read("b.txt"), golden("semicolon_deg_date.txt"));
}

TEST_F(TxtFileTest, ChoiceOfWaypointsAndRoutes) {
    liste();
    add_wp("LONE", "", 1, 1);
    // The rows were built in liste() before LONE existed, so the waypoint at index 2 needs its own
    // row.
    model::waypl_einfueg(2, false);
    model::route_rec r2 = model::state().route[0];
    r2.name = model::route_name_fix("Second");
    r2.keys = "LONE$GONE$";
    r2.speeds = r2.korr = r2.instr = "";
    model::state().route.push_back(r2);
    model::state().route_max = 1;
    app::state().selfil.Trenn = 2;
    // One flag per route, by array index. Index 1 is chosen, which the file numbers as Route 02.
    formats::state().selfil.routen_m = {false, true};
    // "RM": only the chosen second route and the waypoint it names.
    EXPECT_TRUE(schreiben(dir.file("c.txt"), "RM") == false);
    const std::string t = dir.read("c.txt");
    EXPECT_EQ(t.find("MILL"), std::string::npos);
    EXPECT_NE(t.find("LONE  ,"), std::string::npos);
    EXPECT_NE(t.find("Route 02,Second          "), std::string::npos) << "the number is the array position";
    EXPECT_EQ(t.find("Route 01"), std::string::npos);
    EXPECT_EQ(t.find("GONE"), std::string::npos) << "a key without waypoint leaves no line";
    EXPECT_EQ(t.find("Direct"), t.rfind("Direct")) << "one route block";
}

TEST_F(TxtFileTest, NoWaypointsGiveHeaderAndHeading) {
    optionen(0, 0);
    ASSERT_TRUE(schreiben(dir.file("e.txt"), "WR"));
    // The heading starts with six blanks, the empty name column at the configured name length. A
    // hex escape swallows every hex digit that follows it, so \xb0 works here only because "m"
    // isn't one.
    EXPECT_EQ(dir.read("e.txt"),
              "Waypoints hddd\xb0mm.mmm' WGS 84\r\n      \t\tLatitude    \tLongitude   \tTime    \tSymbol\tAlt\r\n\r\n");
}

TEST_F(TxtFileTest, AbortEndsTheTableWithoutRoutes) {
    liste();
    optionen(0, 0);
    model::state().wayp_geaendert = true;
    // The abort button pressed while the first row is written.
    app::state().job_datei = dir.file("f.txt");
    // Cleared so that an "OK" left from an earlier job can't be taken for this one's result.
    app::jobs().akt.clear();
    app::jobs().job_abbruch = 1;
    // The answer is queued before the call because the writer asks while it runs.
    boxes->answer(platform::vbOK);
    formats::D_W_Schreiben("WR", false);
    EXPECT_NE(app::jobs().akt, "OK");
    EXPECT_TRUE(model::state().wayp_geaendert);
    const std::string t = dir.read("f.txt");
    EXPECT_NE(t.find("MILL"), std::string::npos);
    EXPECT_EQ(t.find("SYD"), std::string::npos);
    EXPECT_EQ(t.find("Route"), std::string::npos) << "no routes after an abort";
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2500));
}

// Round trips through writer and reader: separators, position formats, datums and time forms.
TEST_F(TxtFileTest, RoundTrips) {
    struct Fall {
        int16_t trenn, zeitf, posform;
        const char* datum;
        double toleranz_m;
    } faelle[] = {
        {0, 0, 0, "WGS 84", 1.2},  {1, 1, 1, "WGS 84", 1.0},  {2, 0, 2, "WGS 84", 1.6},
        {0, 1, 3, "WGS 84", 1.0},  {1, 0, 4, "WGS 84", 1.0},  {2, 1, 1, "European 1950", 2.0},
        {0, 0, 5, "Potsdam (Rauenberg) DHDN", 2.0}, {1, 0, 6, "CH-1903", 2.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "sep " << f.trenn << " time " << f.zeitf << " format " << f.posform
                                        << " " << f.datum);
        leeren();
        liste();
        // 100 days plus 3723 s is 1990-04-10 01:02:03, counted from 1989-12-31. Hours, minutes and
        // seconds all differ from zero, so a date form that lost one of them would show.
        model::state().wayp[1].time = 86400 * 100 + 3723;
        geo::state().posform = f.posform;
        geo::state().datum = datum_index(f.datum);
        optionen(f.trenn, f.zeitf);
        ASSERT_TRUE(schreiben(dir.file("r.txt"), "WR"));
        // A copy, since leeren() empties the list before the comparison.
        const std::vector<model::wayp_rec> vorher = model::state().wayp;

        leeren();
        // Format and datum are set back before reading, so a case with other values passes only if
        // the reader takes them from the file's header.
        geo::state().posform = 1;
        geo::state().datum = geo::state().datum_wgs84;
        lesen(dir.file("r.txt"));
        EXPECT_TRUE(boxes->asked.empty()) << (boxes->asked.empty() ? "" : boxes->asked[0].text);
        boxes->asked.clear();
        EXPECT_EQ(geo::state().posform, f.posform) << "the file's format stays selected";
        EXPECT_EQ(geo::state().datum, datum_index(f.datum)) << "the file's datum stays selected";
        ASSERT_EQ(anzahl(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            const model::wayp_rec& a = vorher[static_cast<size_t>(i)];
            const model::wayp_rec& b = wp(i);
            EXPECT_EQ(b.name, a.name);
            // With semicolons as separator, the one in the comment would split the field; the
            // writer puts "-" in its place.
            const std::string k = f.trenn == 1 ? "Old mill- river" : a.comment;
            EXPECT_EQ(b.comment, i == 0 ? k : a.comment);
            EXPECT_EQ(b.time, a.time);
            EXPECT_EQ(b.symbol, a.symbol);
            EXPECT_EQ(b.mode, a.mode);
            EXPECT_EQ(b.alt, a.alt);
            EXPECT_EQ(b.prox, 0);
            // Metres on the ground per position unit, about 0.0093 m, so a tolerance of 1.2 m
            // allows about 129 units of latitude.
            const double m_je_semi = 6378137.0 * geo::semi_rad;
            EXPECT_NEAR(b.lat, a.lat, f.toleranz_m / m_je_semi);
            // A degree of longitude shrinks with the cosine of the latitude, about 0.67 at 47.5
            // degrees, so the same distance spans more units.
            EXPECT_NEAR(b.lon, a.lon, f.toleranz_m / m_je_semi / 0.67);
        }
        ASSERT_EQ(model::state().route_max, 0);
        EXPECT_EQ(model::state().route[0].name, model::route_name_fix("Tour"));
        EXPECT_EQ(model::state().route[0].keys, "MILL$SYD@ABC$") << "the tagged key reads back whole";
    }
}

TEST_F(TxtFileTest, ReadsHandEditedFiles) {
    const std::string f = dir.write("h.txt",
                                    "Waypoints hddd.ddddd\xb0 WGS 84\n"
                                    "\"\"\t\"say \"\"hi\"\"\"\tE008.50000\xb0\tN 47.25000\xb0\t2000-01-02 03:04:05\t7\n"
                                    "Router\tplan\t12.5\t-33.25\t2000-01-02\t 0 \t-12\n"
                                    "\n"
                                    "Route 03\tHin und her\tRouter\t#1\n");
    lesen(f);
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "#1") << "a name empty after unquoting";
    EXPECT_EQ(wp(0).comment, "say \"hi\"");
    // The fifth decimal of a degree is about 119 units; 60 allows for half a step of rounding.
    EXPECT_NEAR(wp(0).lat, semi(47.25), 60) << "longitude first with hemisphere letters";
    EXPECT_NEAR(wp(0).lon, semi(8.5), 60);
    // 3654 days from 1989-12-31 to 2000-01-02 make 315705600 s, and 03:04:05 adds 11045.
    EXPECT_EQ(wp(0).time, 315716645) << "the date text counts as UTC";
    EXPECT_EQ(wp(0).symbol, 7);
    EXPECT_EQ(wp(0).alt, model::alt_none);
    EXPECT_EQ(wp(1).name, "Router") << "a waypoint whose name begins with Route stays one";
    EXPECT_NEAR(wp(1).lat, semi(12.5), 60) << "without letters: latitude first";
    EXPECT_NEAR(wp(1).lon, semi(-33.25), 60);
    EXPECT_EQ(wp(1).time, 315705600) << "a date without time of day is that day at 00:00 UTC";
    EXPECT_EQ(wp(1).alt, -12);
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].name, "Hin und her     ");
    EXPECT_EQ(model::state().route[0].keys, "Router$#1$") << "points on the route line itself";
}

// 1000 s is 16 min 40 s after the start of 1989-12-31, so both rows must give the same time, even
// mixed in one file.
TEST_F(TxtFileTest, TheWritersTimesFromAnotherDayOrder) {
    // The seconds form and the date form read back alike.
    const std::string f = dir.write("t.txt",
                                    "Waypoints hddd.ddddd\xb0 WGS 84\r\n"
                                    "A,,N 1.00000\xb0,E002.00000\xb0,1989-12-31 00:16:40, 0 \r\n"
                                    "B,,N 1.00000\xb0,E003.00000\xb0,1000, 0 \r\n");
    lesen(f);
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).time, 1000);
    EXPECT_EQ(wp(1).time, 1000);
}

TEST_F(TxtFileTest, Refusals) {
    struct Fall {
        const char* name;
        std::string inhalt;
        int antwort;        // answer to the question, 0 none asked
        int text;           // the text shown
        int32_t wegpunkte;  // waypoints read
    } faelle[] = {
        {"empty file", "", 0, 2430, 0},
        {"other file", "Name,Lat,Lon\r\nA,1,2\r\n", 0, 2430, 0},
        {"binary", std::string("\x00\x01\xff\xfe", 4) + "Waypoints", 0, 2430, 0},
        {"unknown format, Cancel", "Waypoints Foo WGS 84\r\nA,,1,2,0, 0 \r\n", platform::vbCancel, 2440, 0},
        {"unknown format, OK", "Waypoints Foo WGS 84\r\nA,,N 1 00.000,E 2 00.000,0, 0 \r\n", platform::vbOK, 2440, 1},
    };
    // The binary case passes its length explicitly, since its leading zero byte would otherwise
    // end the string at once.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        leeren();
        imp(io("KEEP", "", 1, 1), -1); // a refused file leaves the list as it was
        end_batch();
        // Only boxes raised by the reading may count, because the check below looks at the first
        // one.
        boxes->asked.clear();
        boxes->answer(f.antwort ? f.antwort : platform::vbOK);
        // After OK the datum is looked up from the header after its first character, which
        // names none here: a notice.
        if (f.antwort == platform::vbOK) boxes->answer(platform::vbOK);
        lesen(dir.write("x.txt", f.inhalt));
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_NE(boxes->asked[0].text.find(app::res_txt(f.text)), std::string::npos) << boxes->asked[0].text;
        // KEEP plus what was read: 1 after a refusal, 2 when the unknown format is accepted with
        // OK.
        EXPECT_EQ(anzahl(), 1 + f.wegpunkte);
        EXPECT_EQ(wp(0).name, "KEEP");
        // Answers a case didn't use up would otherwise be given to the next one's questions.
        boxes->msg_answers.clear();
    }
}

// A header starting with "Track" must add no waypoints, and the path must stand in job_datei
// afterwards.
TEST_F(TxtFileTest, TrackFileIsHandedOn) {
    const std::string f = dir.write("tr.txt", "Track  hddd\xb0mm.mmm' WGS 84\r\n");
    lesen(f);
    EXPECT_EQ(anzahl(), 0);
    EXPECT_EQ(app::state().job_datei, f) << "the starter opens it as a track";
}

TEST_F(TxtFileTest, DamagedFilesNeverCrash) {
    liste();
    optionen(0, 0);
    ASSERT_TRUE(schreiben(dir.file("g.txt"), "WR"));
    // The damage starts from a file the writer really produced. Its first 40 characters hold the
    // header line and run into the column heading, just past the "L" of Latitude.
    const std::string ganz = dir.read("g.txt");
    beschaedigt_lesen(ganz, 7, ganz.substr(0, 40), ".txt");
}

} // namespace
