// The closing line of every waypoint writer counts the waypoints and routes written: a
// waypoint that a route passes through is one waypoint, however often the route file names it.
#include <string>

#include "app/jobs.h"
#include "app/restxt.h"
#include "formats_fixture.h"
#include "model/routes.h"

using formatstest::FormatsTest;

namespace {

class WrittenCountsTest : public FormatsTest {};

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
        leeren();
        fragen_erlaubt();
        model::state().wayp_format = f.key;
        add_wp("ALPHA", "first", 47.5, 8.25);
        add_wp("BRAVO", "second", 47.6, 8.35);
        add_wp("CHARLY", "third", 47.7, 8.45);
        add_rows();
        model::route_rec r;
        r.name = model::route_name_fix("Loop");
        r.keys = "ALPHA$BRAVO$CHARLY$ALPHA$";
        model::state().route = {r};
        model::state().route_max = 0;
        ASSERT_TRUE(schreiben(dir.file(f.datei), "WR"));
        EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 3", " " + std::to_string(f.routen)));
    }
}

} // namespace
