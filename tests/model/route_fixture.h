#pragma once
// Common set-up of the route tests: fresh model, application and position states, the
// shipped language texts, scripted message boxes, kilometres and km/h, and helpers that
// build waypoints and routes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/route_legs.h"
#include "model/route_standins.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/semicircles.h"

namespace routetest {

using testsupport::semi;

class RouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        geo::reset_state();
        model::reset_state();
        testsupport::load_shipped_texts();
        app::AppState& a = app::state();
        a.gps_wp_pro_route = 250;
        a.gps_zeichensatz = -2; // comments keep their letter case
        a.einheit_speed = 0;
        a.fakt_speed = 1000;
        a.einheit_speed_text = "km/h";
        a.einheit_dist_text = "km";
        a.fakt_hoehe = 1;
        a.einheit_hoehe_text = "m";
        a.liste_farbe = 0x8000000F;
        app::state().fakt_dist = 1000;
    }
    void TearDown() override {
        model::reset_state();
        geo::reset_state();
        app::reset_state();
    }

    // Appends a waypoint (with its list row) and returns its index.
    int32_t add_wp(const std::string& name, double lat, double lon,
                   int16_t alt = model::alt_none, const std::string& comment = "") {
        model::ModelState& s = model::state();
        model::wayp_rec w;
        w.name = name;
        w.comment = comment;
        w.lat = semi(lat);
        w.lon = semi(lon);
        w.alt = alt;
        s.wayp.push_back(w);
        s.wayp_max = static_cast<int32_t>(s.wayp.size()) - 1;
        s.Waypl2.Add(model::row_key(s.wayp_max), name);
        return s.wayp_max;
    }

    // Appends a route and returns its index.
    int32_t add_route(const std::string& name, const std::string& keys,
                      const std::string& speeds = "", const std::string& korr = "",
                      const std::string& instr = "", int16_t color = 0) {
        model::ModelState& s = model::state();
        model::route_rec r;
        if (name != "\x01") model::route_name_set(r, name); // "\x01": name never set
        r.keys = keys;
        r.speeds = speeds;
        r.korr = korr;
        r.instr = instr;
        r.color = color;
        s.route.push_back(r);
        s.route_max = static_cast<int32_t>(s.route.size()) - 1;
        return s.route_max;
    }

    // Loads the shipped datum file and chooses WGS 84 in degrees and minutes, for the code
    // that computes in the plane of the position format or shows positions in list rows.
    void use_datum_file() {
        geo::posform_builtin_fill();
        ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        model::standin().form1.sort = 0;
    }

    // Opens the routes window on route r.
    void open_routes(int32_t r) {
        model::state().routen_offen = true;
        model::state().route_akt = r;
    }

    model::RoutenFenster& win() { return model::routen_fenster(); }
    platform::ListView& legs() { return win().W_Liste2; }
    // Text of cell c (1-based column as the headers) of row i (0-based).
    std::string cell(long i, int c) { return legs().cell(i + 1, c - 1).text; }

    testsupport::ScriptedBoxesScope boxes;
};

} // namespace routetest
