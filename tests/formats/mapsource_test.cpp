// MapSource text import: a hand-made export with waypoints, routes, tracks and other records;
// the three degree forms; the refusals; damaged input; and the files GPSBabel writes as
// garmin_txt, compared field by field.
#include <cmath>

#include "app/restxt.h"
#include "formats/mapsource.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "gpsbabel_fixture.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/comma_locale.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

class MapsourceTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "Mapsource";
        app::state().gps_symbolsatz = 1;
    }
    const model::route_rec& rt(int32_t i) const { return model::state().route.at(static_cast<size_t>(i)); }
};

TEST_F(MapsourceTest, ReadsWaypointsAndRoutes) {
    geo::state().posform = 4;
    const int16_t datum = geo::state().datum;
    // The second MILL is another waypoint of that name: it is kept under a new name.
    dialog->rule = [](const model::EinfuegQForm&) {
        model::ScriptedEinfuegQ::Answer a;
        a.wp_sel = 2;
        return a;
    };
    dialog->on_unexpected = nullptr;
    lesen(std::string(PELMORO_TEST_DATA) + "/mapsource/waypoints_routes.txt");
    for (const auto& a : boxes->asked) ADD_FAILURE() << "message: " << a.text;
    EXPECT_EQ(app::state().gps_symbolsatz, 1) << "the symbol set is put back";
    EXPECT_EQ(geo::state().posform, 4) << "the display format is put back";
    EXPECT_EQ(geo::state().datum, datum);

    ASSERT_EQ(anzahl(), 5);
    EXPECT_EQ(wp(0).name, "MILL");
    EXPECT_EQ(wp(0).comment, "Old mill") << "trimmed";
    EXPECT_NEAR(wp(0).lat, semi(47.5), 60);
    EXPECT_NEAR(wp(0).lon, semi(8.25), 60);
    EXPECT_EQ(wp(0).alt, 345) << "1132 ft";
    EXPECT_EQ(wp(0).time, heute_00_00_01());
    EXPECT_EQ(wp(0).symbol, 0);
    EXPECT_EQ(wp(0).prox, 0);
    EXPECT_EQ(wp(1).name, "HUT");
    EXPECT_EQ(wp(1).comment, "A hut");
    EXPECT_NEAR(wp(1).lat, semi(-33.5), 60);
    EXPECT_NEAR(wp(1).lon, semi(-151.25), 60);
    EXPECT_EQ(wp(1).alt, 512);
    EXPECT_EQ(wp(2).alt, model::alt_none) << "a number without unit";
    EXPECT_EQ(wp(3).comment, "@XYZ tagged") << "a key tag stays";
    EXPECT_EQ(wp(4).alt, model::alt_none) << "an empty field";
    const std::string neu = wp(4).name;
    EXPECT_NE(neu, "MILL");

    // Route points before the first route line form a route of their own; track lines do
    // not end the route; names are in capitals, an empty name is "_" (which the route check
    // then numbers); route points with the name of a renamed waypoint follow the rename.
    ASSERT_EQ(model::state().route_max, 2);
    EXPECT_EQ(rt(0).name, "01--------------");
    EXPECT_EQ(rt(0).keys, "LOOSE$");
    EXPECT_EQ(rt(1).name, "02--------------");
    EXPECT_EQ(rt(1).keys, neu + "$HUT$LOOSE$");
    EXPECT_EQ(rt(2).name, model::route_name_fix("BACK HOME"));
    EXPECT_EQ(rt(2).keys, neu + "$");
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2530, " 5", " 3")) << "the routes in the list";
}

// MapSource lets its user choose and order the columns of its export; the header line of each
// section names them. The same waypoints and routes in the default order and with every
// section's columns in another order read as the same list.
TEST_F(MapsourceTest, ColumnsInTheOrderTheirHeaderLinesName) {
    struct Gelesen {
        std::vector<model::wayp_rec> wp;
        std::vector<model::route_rec> rt;
    };
    auto gelesen = [this](const char* datei) {
        leeren();
        lesen(std::string(PELMORO_TEST_DATA) + "/mapsource/" + datei);
        for (const auto& a : boxes->asked) ADD_FAILURE() << "message: " << a.text;
        boxes->asked.clear();
        Gelesen g;
        for (int32_t i = 0; i < anzahl(); ++i) g.wp.push_back(wp(i));
        for (int32_t i = 0; i <= model::state().route_max; ++i) g.rt.push_back(rt(i));
        return g;
    };
    const Gelesen soll = gelesen("default_order.txt");
    ASSERT_EQ(soll.wp.size(), 3u);
    EXPECT_EQ(soll.wp[0].name, "MILL");
    EXPECT_EQ(soll.wp[0].comment, "Old mill");
    EXPECT_NEAR(soll.wp[0].lat, semi(47.5), 60);
    EXPECT_NEAR(soll.wp[0].lon, semi(8.25), 60);
    EXPECT_EQ(soll.wp[0].alt, 345);
    EXPECT_EQ(soll.wp[1].name, "SPRING");
    EXPECT_EQ(soll.wp[1].alt, model::alt_none);
    EXPECT_NEAR(soll.wp[2].lat, semi(-33.5), 60);
    ASSERT_EQ(soll.rt.size(), 2u);
    EXPECT_EQ(soll.rt[0].name, model::route_name_fix("TOUR ONE"));
    EXPECT_EQ(soll.rt[0].keys, "MILL$HUT$SPRING$");
    EXPECT_EQ(soll.rt[1].name, model::route_name_fix("BACK HOME"));
    EXPECT_EQ(soll.rt[1].keys, "SPRING$MILL$");

    const Gelesen ist = gelesen("reordered.txt");
    ASSERT_EQ(ist.wp.size(), soll.wp.size());
    for (size_t i = 0; i < soll.wp.size(); ++i) {
        SCOPED_TRACE(soll.wp[i].name);
        EXPECT_EQ(ist.wp[i].name, soll.wp[i].name);
        EXPECT_EQ(ist.wp[i].comment, soll.wp[i].comment);
        EXPECT_EQ(ist.wp[i].lat, soll.wp[i].lat);
        EXPECT_EQ(ist.wp[i].lon, soll.wp[i].lon);
        EXPECT_EQ(ist.wp[i].alt, soll.wp[i].alt);
    }
    ASSERT_EQ(ist.rt.size(), soll.rt.size());
    for (size_t i = 0; i < soll.rt.size(); ++i) {
        EXPECT_EQ(ist.rt[i].name, soll.rt[i].name);
        EXPECT_EQ(ist.rt[i].keys, soll.rt[i].keys);
    }
}

// A header names the columns of its section's lines, also when the user hid some of them in
// MapSource: a column it does not name is absent, never another column's field in its place.
// Names are compared whatever their letter case. Before any header of the type, and after a
// header that names none of the known columns (another language's), the fixed places hold.
TEST_F(MapsourceTest, AHeaderNamesItsColumnsAlsoWhenItNamesFewer) {
    struct Fall {
        const char* was;
        std::string kopf, linie;
        const char* name;
        const char* kommentar;
        int16_t hoehe;
    };
    const std::string fest = "Waypoint\tMILL\tOld mill\tUser Waypoint\tN47 30.000 E8 15.000\t512 m\t12 m\r\n";
    const std::vector<Fall> faelle = {
        {"no header", "", fest, "MILL", "Old mill", 512},
        {"the header of the next track points", "Header\tPosition\tTime\r\n\r\nTrackpoint\tN1 00.000 E1 00.000\r\n",
         fest, "MILL", "Old mill", 512},
        {"another language's header", "Header\tNombre\tDescripci\xf3n\tTipo\tPosici\xf3n\tAltitud\r\n", fest, "MILL",
         "Old mill", 512},
        {"an export without the altitude",
         "Header\tName\tDescription\tType\tPosition\tDepth\tProximity\r\n",
         "Waypoint\tMILL\tOld mill\tUser Waypoint\tN47 30.000 E8 15.000\t12 m\t0 m\r\n", "MILL", "Old mill",
         model::alt_none},
        {"an export without the description", "Header\tName\tType\tPosition\tAltitude\tDepth\r\n",
         "Waypoint\tMILL\tUser Waypoint\tN47 30.000 E8 15.000\t512 m\t12 m\r\n", "MILL", "", 512},
        {"another order", "Header\tDescription\tName\tType\tPosition\r\n", fest, "Old mill", "MILL",
         model::alt_none},
        {"other letter case", "Header\tNAME\tdescription\tType\tposition\tAltitude\r\n", fest, "MILL", "Old mill", 512},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        leeren();
        lesen(dir.write("k.txt", "Grid\tLat/Lon hddd\xb0mm.mmm'\r\nDatum\tWGS 84\r\n" + f.kopf + f.linie));
        for (const auto& a : boxes->asked) ADD_FAILURE() << "message: " << a.text;
        boxes->asked.clear();
        ASSERT_EQ(anzahl(), 1);
        EXPECT_EQ(wp(0).name, f.name);
        EXPECT_EQ(wp(0).comment, f.kommentar);
        EXPECT_NEAR(wp(0).lat, semi(47.5), 60);
        EXPECT_NEAR(wp(0).lon, semi(8.25), 60);
        EXPECT_EQ(wp(0).alt, f.hoehe);
    }
}

// A header that names some of the known columns but not the position: its lines give no
// waypoint and are counted, and the box says that their header lacks the position column.
// A later header with the position reads its section again.
TEST_F(MapsourceTest, LinesUnderAHeaderWithoutThePositionAreCounted) {
    struct Fall {
        int zeilen;
        std::string text;
    };
    for (const Fall& f : {Fall{1, app::res_txt(10244)}, Fall{3, app::res_txt(10243, 3)}}) {
        SCOPED_TRACE(f.zeilen);
        leeren();
        std::string text = "Grid\tLat/Lon hddd\xb0mm.mmm'\r\nDatum\tWGS 84\r\n"
                           "Header\tName\tDescription\tType\tAltitude\r\n";
        for (int i = 0; i < f.zeilen; ++i) text += "Waypoint\tNO" + std::to_string(i) + "\tOld mill\tUser Waypoint\t512 m\r\n";
        text += "\r\nHeader\tName\tPosition\r\nWaypoint\tYES\tS1 30.000 W2 15.000\r\n";
        const std::string pfad = dir.write("h.txt", text);
        boxes->answer(platform::vbOK);
        lesen(pfad);
        ASSERT_EQ(anzahl(), 1);
        EXPECT_EQ(wp(0).name, "YES");
        EXPECT_NEAR(wp(0).lat, semi(-1.5), 60);
        EXPECT_EQ(wp(0).alt, model::alt_none);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, pfad + "\r\n" + f.text);
        EXPECT_EQ(boxes->asked[0].flags, platform::vbExclamation);
        boxes->asked.clear();
    }
}

// A waypoint line whose position field does not read as one (no hemisphere letters, a number
// that is none or beyond its range, a field that holds something else) gives no waypoint,
// and the end of the reading says how many lines were passed over.
TEST_F(MapsourceTest, LinesWithoutAPositionAreCountedAndGiveNoWaypoint) {
    const char* falsch[] = {
        "",                          // empty
        "25/06/2021 12:20:30",       // a time in the position's column
        "N47 30.000",                // no longitude
        "E8 15.000 N47 30.000",      // longitude first
        "47 30.000 8 15.000",        // no letters
        "N47 3x.000 E8 15.000",      // minutes that are no number
        "N95 00.000 E8 00.000",      // beyond the pole
        "N47 30.000 W181 00.000",    // beyond the date line
        "N47 60.000 E8 15.000",      // 60 minutes
        "N47 30.000 E8 75.000",      // 75 minutes
        "N-47 30.000 E8 15.000",     // a sign after the hemisphere letter
        "N47 30.000 E+8 15.000",
    };
    std::string text = "Grid\tLat/Lon hddd\xb0mm.mmm'\r\nDatum\tWGS 84\r\n"
                       "Header\tName\tDescription\tType\tPosition\tAltitude\r\n";
    int i = 0;
    for (const char* p : falsch) text += "Waypoint\tBAD" + std::to_string(i++) + "\t\tUser Waypoint\t" + p + "\t1 m\r\n";
    text += "Waypoint\tGOOD\t\tUser Waypoint\tS1 30.000 W2 15.000\t1 m\r\n";
    const std::string pfad = dir.write("p.txt", text);
    boxes->answer(platform::vbOK);
    lesen(pfad);
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).name, "GOOD");
    EXPECT_NEAR(wp(0).lat, semi(-1.5), 60);
    EXPECT_NEAR(wp(0).lon, semi(-2.25), 60);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, pfad + "\r\n" + app::res_txt(10030, static_cast<int>(std::size(falsch))));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbExclamation);
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2530, " 1", " 0"));
}

TEST_F(MapsourceTest, DegreeForms) {
    struct Fall {
        const char* grid;
        const char* position;
    } faelle[] = {
        {"Lat/Lon hddd.ddddd\xb0", "S12.50000 W8.25000"},
        {"Lat/Lon hddd\xb0mm.mmm'", "S12 30.000 W8 15.000"},
        {"Lat/Lon hddd\xb0mm'ss.s", "S12 30 0.0 W8 15 0.0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.grid);
        leeren();
        lesen(dir.write("f.txt", std::string("Grid\t") + f.grid + "\r\nDatum\tWGS 84\r\nWaypoint\tA\t\t\t" +
                                     f.position + "\t1 m\r\n"));
        ASSERT_EQ(anzahl(), 1);
        EXPECT_NEAR(wp(0).lat, semi(-12.5), 60);
        EXPECT_NEAR(wp(0).lon, semi(-8.25), 60);
        EXPECT_EQ(wp(0).alt, 1);
    }
}

TEST_F(MapsourceTest, DatumOfTheFile) {
    lesen(dir.write("d.txt", "Grid\tLat/Lon hddd.ddddd\xb0\r\nDatum\tEuropean 1950\r\nWaypoint\tA\t\t\tN48.00000 E8.00000\t\r\n"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_GT(std::abs(wp(0).lat - semi(48)), 100) << "shifted from ED 50";
    EXPECT_EQ(geo::state().datum, geo::state().datum_wgs84) << "the datum is put back";
}

TEST_F(MapsourceTest, Refusals) {
    struct Fall {
        const char* name;
        std::string inhalt;
        int text;
    } faelle[] = {
        {"no grid line", "Datum\tWGS 84\r\n", 2430},
        {"empty", "", 2430},
        {"no degree form", "Grid\tUTM\r\nDatum\tWGS 84\r\n", 2470},
        {"no datum line", "Grid\tLat/Lon hddd.ddddd\xb0\r\nWaypoint\tA\t\t\tN1.0 E1.0\t\r\n", 2430},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        leeren();
        app::state().gps_symbolsatz = 0;
        // A refused file leaves the list as it was.
        imp(io("KEEP", "", 1, 1), -1);
        end_batch();
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        const std::string pfad = dir.write("x.txt", f.inhalt);
        lesen(pfad);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, pfad + "\r\n" + app::res_txt(f.text));
        EXPECT_EQ(boxes->asked[0].flags, platform::vbCritical);
        ASSERT_EQ(anzahl(), 1);
        EXPECT_EQ(wp(0).name, "KEEP");
        EXPECT_EQ(model::state().route_max, -1);
    }
}

TEST_F(MapsourceTest, DamagedInputNeverCrashes) {
    beschaedigt_lesen(testdatei("mapsource/waypoints_routes.txt"), 23,
                      "Grid\thddd\xb0mm.mmm'\r\nDatum\tWGS 84\r\nWaypoint\t", ".txt");
}

// GPSBabel's MapSource text of generated waypoints and a route, in each degree form.
TEST_F(MapsourceTest, ReadsWhatGpsbabelWrites) {
    PELMORO_NEEDS_GPSBABEL();
    app::state().gps_name_len = 20;
    struct Punkt {
        const char* name;
        const char* desc;
        double lat, lon;
        int ele;
    } punkte[] = {
        {"MILL", "Old m\xc3\xbchle", 47.123456, 8.123456, 512},
        {"SYD", "Sydney harbour", -33.5, 151.25, -1},
        {"WEST", "far west", 48.1, -8.1, 100},
    };
    std::string gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    std::string rte = "<rte><name>Tour one</name>\n";
    for (const Punkt& p : punkte) {
        const std::string b = " lat=\"" + testsupport::c_fixed(p.lat, 6) + "\" lon=\"" +
                              testsupport::c_fixed(p.lon, 6) +
                              "\">" + (p.ele >= 0 ? "<ele>" + std::to_string(p.ele) + "</ele>" : std::string()) +
                              "<name>" + p.name + "</name><desc>" + p.desc + "</desc>";
        gpx += std::string("<wpt") + b + "</wpt>\n";
        rte += std::string("<rtept") + b + "</rtept>\n";
    }
    gpx += rte + "</rte>\n</gpx>\n";
    const std::string in = dir.write("gen.gpx", gpx);

    struct Form {
        const char* optionen;
        double toleranz_grad;
    } formen[] = {
        {"garmin_txt,grid=ddd,prec=6", 5e-6},
        {"garmin_txt", 1e-5},
        {"garmin_txt,grid=dms", 1e-5},
    };
    for (const Form& f : formen) {
        SCOPED_TRACE(f.optionen);
        leeren();
        const std::string out = dir.file("gpsbabel.txt");
        ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", in, f.optionen, out));
        lesen(out);
        for (const auto& a : boxes->asked) ADD_FAILURE() << "message: " << a.text;
        boxes->asked.clear();
        ASSERT_EQ(anzahl(), 3);
        for (int32_t i = 0; i < 3; ++i) {
            const Punkt& p = punkte[i];
            EXPECT_EQ(wp(i).name, p.name);
            EXPECT_EQ(wp(i).comment, i == 0 ? std::string("Old m\xfchle") : std::string(p.desc));
            EXPECT_NEAR(wp(i).lat / 2147483648.0 * 180, p.lat, f.toleranz_grad);
            EXPECT_NEAR(wp(i).lon / 2147483648.0 * 180, p.lon, f.toleranz_grad);
            EXPECT_EQ(wp(i).alt, p.ele >= 0 ? p.ele : model::alt_none);
        }
        ASSERT_EQ(model::state().route_max, 0);
        EXPECT_EQ(rt(0).name, model::route_name_fix("TOUR ONE"));
        EXPECT_EQ(rt(0).keys, "MILL$SYD$WEST$");
    }
}

// The reader shows positions in the file's degree form only while it reads: afterwards every
// row of the list, the first one too, shows its position in the list's own format.
TEST_F(MapsourceTest, EveryRowShowsTheListsPositionFormatAfterTheRead) {
    for (const int16_t format : {0, 2, 4}) {
        SCOPED_TRACE(format);
        leeren();
        geo::state().posform = format;
        lesen(std::string(PELMORO_TEST_DATA) + "/mapsource/default_order.txt"); // degrees and minutes
        ASSERT_EQ(geo::state().posform, format);
        const platform::ListView& liste = model::state().Waypl2;
        ASSERT_EQ(liste.Count(), 3);
        for (long zeile = 1; zeile <= liste.Count(); ++zeile) {
            const model::wayp_rec& w = wp(model::lv_wp_index(static_cast<int32_t>(zeile - 1)));
            EXPECT_EQ(liste.SubItem(zeile, 5), model::position_spalte_text(geo::pos_rec{w.lat, w.lon}))
                << "row " << zeile << " " << w.name;
        }
    }
}

} // namespace
