// The closing line of every waypoint writer counts the waypoints and routes written: a
// waypoint that a route passes through is one waypoint, however often the route file names it.
// The closing line of every reader counts the routes it added to the list: a route without
// points, which the list does not take, is not counted.
#include <string>

#include "app/jobs.h"
#include "app/restxt.h"
#include "formats_fixture.h"
#include "model/routes.h"

using formatstest::FormatsTest;

namespace {

class WrittenCountsTest : public FormatsTest {
protected:
    // The read's closing line names n routes (whatever number of waypoints the format counts:
    // route files count the route points too).
    static bool routen_gezaehlt(int n) {
        const std::string text = app::job_windows().op2_anz_text();
        const std::string muster = app::res_txt(2530, "\x01", " " + std::to_string(n));
        const std::string ende = muster.substr(muster.find('\x01') + 1);
        return text.size() >= ende.size() && text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
    }
    // An empty list with the waypoints ALPHA, BRAVO and CHARLY, the format `key` chosen.
    void drei_wegpunkte(const char* key) {
        leeren();
        fragen_erlaubt();
        model::state().wayp_format = key;
        add_wp("ALPHA", "first", 47.5, 8.25);
        add_wp("BRAVO", "second", 47.6, 8.35);
        add_wp("CHARLY", "third", 47.7, 8.45);
        add_rows();
    }
};

TEST_F(WrittenCountsTest, RoutePointsAreNotCountedAgain) {
    struct Fall {
        const char* key;
        const char* datei;
        int routen; // routes the format writes
    };
    const Fall faelle[] = {
        {"OziExplorer", "o.wpt", 1}, {"Waypoint+", "w.txt", 1}, {"GeogridViewer", "g.ovl", 1},
        {"Atlas", "b.bna", 1},       {"PCX5", "p.wpt", 1},      {"Gardown", "d.txt", 1},
        {"GPS", "x.gpx", 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key);
        drei_wegpunkte(f.key);
        model::route_rec r;
        r.name = model::route_name_fix("Loop");
        r.keys = "ALPHA$BRAVO$CHARLY$ALPHA$";
        model::state().route = {r};
        model::state().route_max = 0;
        ASSERT_TRUE(schreiben(dir.file(f.datei), "WR"));
        EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 3", " " + std::to_string(f.routen)));
    }
}

TEST_F(WrittenCountsTest, AnEmptyRouteReadIsNotCounted) {
    struct Fall {
        const char* key;
        const char* datei;
    };
    const Fall faelle[] = {
        {"Waypoints", "l.wp"}, {"PELmoro", "t.txt"}, {"GPS", "x.gpx"},   {"OziExplorer", "o.wpt"},
        {"Waypoint+", "w.txt"}, {"PCX5", "p.wpt"},   {"Gardown", "d.txt"}, {"TerrainNavigator", "n.mxf"},
        {"Atlas", "b.bna"},     {"GeogridViewer", "g.ovl"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key);
        drei_wegpunkte(f.key);
        model::route_rec a, leer, b;
        a.name = model::route_name_fix("Loop");
        a.keys = "ALPHA$BRAVO$";
        leer.name = model::route_name_fix("Empty");
        b.name = model::route_name_fix("Back");
        b.keys = "CHARLY$ALPHA$";
        model::state().route = {a, leer, b};
        model::state().route_max = 2;
        ASSERT_TRUE(schreiben(dir.file(f.datei), "WR"));
        const std::string datei = app::state().job_datei; // the file with the routes
        leeren();
        model::state().wayp_format = f.key;
        lesen(datei);
        EXPECT_EQ(model::state().route_max, 1);
        EXPECT_TRUE(routen_gezaehlt(2)) << app::job_windows().op2_anz_text();
    }

    // MapSource text, which is only read: a route header without route points.
    leeren();
    fragen_erlaubt();
    model::state().wayp_format = "Mapsource";
    lesen(dir.write("m.txt", "Grid\tLat/Lon hddd\xB0mm.mmm'\r\nDatum\tWGS 84\r\n\r\n"
                             "Waypoint\tALPHA\tfirst\tUser Waypoint\tN47 30.000 E8 15.000\t\r\n"
                             "Waypoint\tBRAVO\tsecond\tUser Waypoint\tN47 36.000 E8 21.000\t\r\n"
                             "Route\tLOOP\r\nRoute Waypoint\tALPHA\r\nRoute Waypoint\tBRAVO\r\n"
                             "Route\tEMPTY\r\n"
                             "Route\tBACK\r\nRoute Waypoint\tBRAVO\r\nRoute Waypoint\tALPHA\r\n"));
    EXPECT_EQ(model::state().route_max, 1);
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2530, " 2", " 2"));
}

} // namespace
