// The route through a marked track range: thinning a zig-zag for several distances, using
// existing waypoints, the overrun choices and the automatic widening, leg speeds, a stopped
// job and refused input; and the faster searches against the plain ones.
#include "draw/route_from_track.h"

#include <random>

#include "app/jobs.h"
#include "draw/trackpoints.h"
#include "geo/segment.h"
#include "model/route_fixture.h"
#include "model/route_insert.h"
#include "model/routes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"

namespace {

constexpr double grad_pro_km = 1 / 111.31949079;

geo::pos_rec km(double x, double y) {
    return {testsupport::semi(y * grad_pro_km), testsupport::semi(x * grad_pro_km)};
}

class RouteAusTrack : public routetest::RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        use_datum_file();
        draw::reset_state();
        app::reset_jobs();
        draw::route_aus_track_nachbarn() = {};
        boxes->on_unexpected = [](const std::string& t) { ADD_FAILURE() << "unexpected message: " << t; };
    }
    void TearDown() override {
        draw::route_aus_track_nachbarn() = {};
        draw::reset_state();
        app::reset_jobs();
        RouteTest::TearDown();
    }
    // Track points at (x, y) km from 0 N 0 E, marked from first to last.
    void track(const std::vector<std::pair<double, double>>& xy, int32_t t0 = 0, int32_t dt = 0) {
        draw::DrawState& d = draw::state();
        d.trackp.clear();
        for (size_t i = 0; i < xy.size(); ++i) {
            draw::trackp_rec p;
            const geo::pos_rec q = km(xy[i].first, xy[i].second);
            p.lat = q.lat;
            p.lon = q.lon;
            p.alt = static_cast<int16_t>(100 + i);
            p.time = t0 == 0 ? 0 : t0 + static_cast<int32_t>(i) * dt;
            d.trackp.push_back(p);
        }
        d.trackp_max = static_cast<int32_t>(xy.size()) - 1;
        app::state().mark_von = 0;
        app::state().mark_bis = d.trackp_max;
    }
    // 0.1 km steps east, up to y 0.5 and down again every five steps, for `zacken` legs.
    static std::vector<std::pair<double, double>> zickzack(int zacken) {
        std::vector<std::pair<double, double>> xy;
        for (int i = 0; i <= zacken * 5; ++i) {
            const int k = i % 10;
            xy.push_back({i * 0.1, (k <= 5 ? k : 10 - k) * 0.1});
        }
        return xy;
    }
    // The track indices of the route's points (by position), -1 for a point off the track.
    std::vector<int32_t> indizes(int32_t route) {
        std::vector<int32_t> r;
        const model::ModelState& m = model::state();
        for (const std::string& k : model::dollar_items(m.route[static_cast<size_t>(route)].keys)) {
            const int32_t w = model::wp_of_key(k);
            int32_t idx = -1;
            for (int32_t i = 0; i <= draw::state().trackp_max; ++i) {
                const draw::trackp_rec& p = draw::state().trackp[static_cast<size_t>(i)];
                if (w >= 0 && p.lat == m.wayp[static_cast<size_t>(w)].lat && p.lon == m.wayp[static_cast<size_t>(w)].lon) {
                    idx = i;
                    break;
                }
            }
            r.push_back(idx);
        }
        return r;
    }
    std::vector<std::string> keys(int32_t route) {
        return model::dollar_items(model::state().route[static_cast<size_t>(route)].keys);
    }
    // Empty lists again, in the list's position format.
    void neu() {
        model::reset_state();
        model::standin().form1.sort = 0;
    }
    // The job as the dispatcher starts it, with the stop flag cleared.
    void job(const std::string& p) {
        app::jobs().job_abbruch = 0;
        std::string param = p;
        draw::T_to_R(param);
    }
};

TEST_F(RouteAusTrack, AStraightSegmentGivesItsEndPoints) {
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i <= 10; ++i) xy.push_back({i * 0.1, 0});
    track(xy, 100000, 36); // 1 km in 360 s
    model::state().wayp_neu_name = "TR-001";
    job("0.05 Gerade");
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.route_max, 0);
    EXPECT_EQ(model::route_name(m.route[0]), "Gerade");
    EXPECT_EQ(indizes(0), (std::vector<int32_t>{0, 10}));
    EXPECT_EQ(keys(0), (std::vector<std::string>{"TR-001", "TR-002"}));
    EXPECT_EQ(m.route[0].speeds, "$10.00$");
    EXPECT_EQ(m.route[0].color, 2); // no colour on the track: (index + 1) mod 4 + 1
    EXPECT_EQ(m.wayp[1].alt, 110);
    EXPECT_EQ(m.wayp[1].time, 100360);
    EXPECT_EQ(m.wayp_neu_name, "TR-002");
    EXPECT_TRUE(m.wayp_geaendert);
    // The new waypoints are the marked rows of the list.
    EXPECT_TRUE(model::wp_lv_selected(0));
    EXPECT_TRUE(model::wp_lv_selected(1));
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(3040, 2));
}

TEST_F(RouteAusTrack, AZigZagIsThinnedToTheDistance) {
    struct Fall {
        std::string limit;
        std::vector<int32_t> erwartet; // empty: only checked for the distance
        bool ecken = false;            // every corner is a route point
    };
    const std::vector<Fall> faelle = {
        {"0.01", {0, 5, 10, 15, 20}}, // every corner
        {"0", {}, true},
        {"x", {}, true},              // no number counts as 0
        {"1", {0, 20}},               // the whole range lies within the distance
        {"0.3", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.limit);
        neu();
        track(zickzack(4));
        job(f.limit + " Z");
        ASSERT_EQ(model::state().route_max, 0);
        const std::vector<int32_t> r = indizes(0);
        if (!f.erwartet.empty()) EXPECT_EQ(r, f.erwartet);
        if (f.ecken)
            for (const int32_t ecke : {0, 5, 10, 15, 20})
                EXPECT_NE(std::find(r.begin(), r.end(), ecke), r.end()) << ecke;
        // Every marked point lies within the distance of the leg it belongs to.
        const float tol = static_cast<float>(platform::Val(f.limit));
        const draw::DrawState& d = draw::state();
        auto pos = [&](int32_t i) {
            return geo::pos_rec{d.trackp[static_cast<size_t>(i)].lat, d.trackp[static_cast<size_t>(i)].lon};
        };
        for (size_t k = 0; k + 1 < r.size(); ++k)
            for (int32_t i = r[k]; i <= r[k + 1]; ++i)
                EXPECT_LE(geo::abstand_strecke(pos(r[k]), pos(r[k + 1]), pos(i)), tol) << i;
        if (f.limit == "0.3") {
            // The first corner reaches above the line to any point after 7.
            ASSERT_GE(r.size(), 2U);
            EXPECT_EQ(r[1], 7);
            EXPECT_EQ(r.back(), 20);
        }
    }
}

TEST_F(RouteAusTrack, ExistingWaypointsNearTheTrackAreUsed) {
    track(zickzack(4));
    const geo::pos_rec nah = km(1.0, 0.003); // beside the corner at point 10
    add_wp("EX", nah.lat / 2147483648.0 * 180.0, nah.lon / 2147483648.0 * 180.0);
    const geo::pos_rec start = km(0.002, 0); // beside the first point
    add_wp("ST", start.lat / 2147483648.0 * 180.0, start.lon / 2147483648.0 * 180.0);
    add_wp("FERN", 10, 10);
    job("W0.01 Mit");
    EXPECT_EQ(keys(0), (std::vector<std::string>{"ST", "TR-001", "EX", "TR-002", "TR-003"}));
    EXPECT_EQ(model::state().wayp_max, 5);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(3050, 5, 3));
    // The existing ones are not among the marked rows.
    EXPECT_FALSE(model::wp_lv_selected(0));
    EXPECT_FALSE(model::wp_lv_selected(1));
    EXPECT_TRUE(model::wp_lv_selected(3));

    // Only newly created ones: the same track makes five new waypoints.
    model::state().route.clear();
    model::state().route_max = -1;
    job("0.01 Ohne");
    EXPECT_EQ(keys(0), (std::vector<std::string>{"TR-004", "TR-005", "TR-006", "TR-007", "TR-008"}));
}

TEST_F(RouteAusTrack, AnExistingWaypointIsUsedWhenTheLegToItStaysNearTheTrack) {
    // A straight track with a waypoint near its middle point but off to the side: the
    // straight line from the start to it leaves the first points too far behind.
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i <= 10; ++i) xy.push_back({i * 0.1, 0});
    track(xy);
    const geo::pos_rec seitlich = km(0.5, 0.04);
    add_wp("SEITE", seitlich.lat / 2147483648.0 * 180.0, seitlich.lon / 2147483648.0 * 180.0);
    job("W0.05 S");
    const std::vector<std::string> k = keys(0);
    ASSERT_EQ(k.size(), 3U);
    EXPECT_EQ(k[0], "TR-001");
    EXPECT_EQ(k[1], "SEITE"); // within 0.05 of the line from the start
    EXPECT_EQ(k[2], "TR-002");

    // Not strictly nearer than the distance: not used.
    neu();
    track(xy);
    add_wp("SEITE", seitlich.lat / 2147483648.0 * 180.0, seitlich.lon / 2147483648.0 * 180.0);
    job("W0.035 S");
    EXPECT_EQ(keys(0), (std::vector<std::string>{"TR-001", "TR-002"}));
}

TEST_F(RouteAusTrack, LegSpeedsNeedATimeOfDay) {
    std::vector<std::pair<double, double>> xy = {{0, 0}, {1, 0}, {1, 1}};
    track(xy, 86400 * 10 + 100, 360);
    draw::state().trackp[1].time = -86400 * 10; // a date only
    job("0.01 V");
    EXPECT_EQ(model::state().route[0].speeds, "$$$");
    neu();
    track(xy, 86400 * 10 + 100, 360);
    draw::state().trackp[2].time = 2147483647; // no time
    job("0.01 V");
    EXPECT_EQ(model::state().route[0].speeds, "$10.00$$");
}

TEST_F(RouteAusTrack, ALongRouteIsSplitKeptWidenedOrDiscarded) {
    // 600 corners, each of them a route point.
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < 600; ++i) xy.push_back({i * 0.1, (i % 2) * 0.1});
    int gefragt = 0;
    std::string anw, teilen, abstand;
    int antwort = 0;
    draw::route_aus_track_nachbarn().t_to_r2 = [&](const std::string& a, const std::string& t,
                                                   const std::string& b) {
        ++gefragt;
        anw = a;
        teilen = t;
        abstand = b;
        return antwort;
    };
    // Split.
    track(xy);
    add_route("ALT", "");
    antwort = 1;
    job("0.001 Lang");
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(anw, app::res_txt(3080, 600, "GPS", 250));
    EXPECT_EQ(teilen, app::res_txt(3090, 3));
    EXPECT_EQ(abstand, app::res_txt(3100, 250));
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.route_max, 3);
    EXPECT_EQ(keys(1).size(), 250U);
    EXPECT_EQ(keys(2).size(), 250U);
    EXPECT_EQ(keys(3).size(), 102U);
    EXPECT_EQ(model::route_name(m.route[1]), "Lang");
    EXPECT_EQ(model::route_name(m.route[2]), "Lang-2");
    EXPECT_EQ(model::route_name(m.route[3]), "Lang-3");
    EXPECT_EQ(keys(2).front(), keys(1).back());
    EXPECT_EQ(keys(3).front(), keys(2).back());
    EXPECT_EQ(model::dollar_items(m.route[2].speeds).size(), 250U);
    EXPECT_EQ(m.route[2].speeds.substr(0, 1), "$");
    EXPECT_EQ(m.route[2].color, m.route[1].color);
    EXPECT_EQ(m.wayp_max, 599);

    // Keep.
    neu();
    track(xy);
    antwort = 0;
    job("0.001 Lang");
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(keys(0).size(), 600U);

    // Discard: the lists are as before.
    neu();
    track(xy);
    add_wp("A", 1, 1);
    add_route("ALT", "A$");
    model::state().wayp_neu_name = "TR-001";
    model::state().route_akt = 0;
    antwort = 3;
    job("0.001 Lang");
    EXPECT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().wayp_max, 0);
    EXPECT_EQ(model::state().route_akt, 0);
    EXPECT_EQ(model::state().wayp_neu_name, "TR-001");
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2656));

    // Widen: repeated until the route fits, then the final distance is reported.
    neu();
    track(zickzack(40)); // 41 points at corners with a distance of 0.01
    app::state().gps_wp_pro_route = 10;
    antwort = 2;
    gefragt = 0;
    boxes->answer(platform::vbOK);
    job("0.01 Weit");
    EXPECT_EQ(gefragt, 1);
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_LE(keys(0).size(), 10U);
    ASSERT_EQ(boxes->asked.size(), 1U);
    EXPECT_EQ(boxes->asked[0].flags & platform::vbInformation, platform::vbInformation);
    // Only the waypoints of the last attempt are left, named from the start again.
    EXPECT_EQ(model::state().wayp_max + 1, static_cast<int32_t>(keys(0).size()));
    EXPECT_EQ(model::state().wayp[0].name, "TR-001");
}

TEST_F(RouteAusTrack, ExactlyTheLimitIsKeptWithoutAsking) {
    track(zickzack(4)); // five corners
    app::state().gps_wp_pro_route = 5;
    job("0.01 Genau");
    EXPECT_EQ(keys(0).size(), 5U);
    // A limit below 2 counts as 2: the route is asked about (not installed: kept).
    neu();
    track(zickzack(4));
    app::state().gps_wp_pro_route = 1;
    int gefragt = 0;
    std::string teilen;
    draw::route_aus_track_nachbarn().t_to_r2 = [&](const std::string&, const std::string& t, const std::string&) {
        ++gefragt;
        teilen = t;
        return 1;
    };
    job("0.01 Zwei");
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(teilen, app::res_txt(3090, 4));
    EXPECT_EQ(model::state().route_max, 3);
}

TEST_F(RouteAusTrack, AStoppedJobLeavesTheListsAsTheyWere) {
    for (const int pumpe : {2, 5, 8}) { // during the assignment pass, and in the route loop
        SCOPED_TRACE(pumpe);
        neu();
        app::reset_jobs();
        track(zickzack(8));
        add_wp("A", 10, 10);
        add_wp("B", 11, 10);
        add_route("R", "A$B$");
        model::state().wayp_neu_name = "TR-001";
        model::state().route_akt = 0;
        platform::ScriptedTime zeit;
        int n = 0;
        zeit.immer = [&] {
            if (++n == pumpe) app::jobs().job_abbruch = 1;
        };
        job("W0.01 Stop");
        const model::ModelState& m = model::state();
        EXPECT_EQ(m.wayp_max, 1);
        EXPECT_EQ(m.route_max, 0);
        EXPECT_EQ(m.route[0].keys, "A$B$");
        EXPECT_EQ(m.route_akt, 0);
        EXPECT_EQ(m.wayp_neu_name, "TR-001");
        EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2656));
    }
}

TEST_F(RouteAusTrack, BadInputIsRefusedWithABeep) {
    struct Fall {
        int32_t von, bis;
        std::string param;
    };
    for (const Fall& f : std::vector<Fall>{{3, 3, "0.1 R"}, {5, 2, "0.1 R"}, {-1, 4, "0.1 R"},
                                           {0, 21, "0.1 R"}, {0, 20, "-0.1 R"}}) {
        SCOPED_TRACE(f.param + " " + std::to_string(f.von) + " " + std::to_string(f.bis));
        neu();
        track(zickzack(4));
        app::state().mark_von = f.von;
        app::state().mark_bis = f.bis;
        const int vorher = boxes->beeps;
        job(f.param);
        EXPECT_EQ(boxes->beeps, vorher + 1);
        EXPECT_EQ(model::state().route_max, -1);
        EXPECT_EQ(model::state().wayp_max, -1);
    }
}

TEST_F(RouteAusTrack, TheJobIsReachedThroughItsCode) {
    draw::t_r_registrieren();
    track(zickzack(4));
    app::job_starten("T_R0.01 TR-1");
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::route_name(model::state().route[0]), "TR-1");
    app::register_job("T_R", {});
}

TEST_F(RouteAusTrack, ANullDistanceCannotBeWidenedAndGivesUpAfterFortyAttempts) {
    track(zickzack(4)); // five corners
    app::state().gps_wp_pro_route = 3;
    add_route("ALT", "");
    model::state().route_akt = 0;
    draw::route_aus_track_nachbarn().t_to_r2 = [](const std::string&, const std::string&, const std::string&) {
        return 2;
    };
    boxes->answer(platform::vbOK);
    job("0 Nie");
    ASSERT_EQ(boxes->asked.size(), 1U);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3070, platform::Format(0.0, "0.0"), "km"));
    EXPECT_EQ(boxes->asked[0].flags & platform::vbCritical, platform::vbCritical);
    EXPECT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().wayp_max, -1);
    EXPECT_EQ(model::state().route_akt, 0);
}

TEST_F(RouteAusTrack, AnErrorIsReportedAndTheRouteStays) {
    track(zickzack(4));
    app::state().gps_wp_pro_route = 3;
    draw::route_aus_track_nachbarn().t_to_r2 = [](const std::string&, const std::string&, const std::string&) -> int {
        throw platform::Error("Broken");
    };
    boxes->answer(platform::vbOK);
    job("0.01 Fehler");
    ASSERT_EQ(boxes->asked.size(), 1U);
    EXPECT_NE(boxes->asked[0].text.find("Broken in T_to_R"), std::string::npos) << boxes->asked[0].text;
    EXPECT_EQ(model::state().route_max, 0);
    EXPECT_EQ(keys(0).size(), 5U);
}

TEST_F(RouteAusTrack, WithTheDrawingOpenTheNewRoutesAloneAreShown) {
    app::AppState& a = app::state();
    a.zeich_offen = true;
    a.zeich_einst.zeich_status = 1;
    add_route("ALT", "");
    model::state().route_auswahl = "1";
    int gezeichnet = 0;
    draw::route_aus_track_nachbarn().zeichnen = [&] {
        ++gezeichnet;
        app::op_anz("drawing ...");
    };
    track(zickzack(4));
    job("0.01 Neu");
    EXPECT_EQ(gezeichnet, 1);
    EXPECT_EQ(a.zeich_einst.zeich_st.zeigen_r.value, 1);
    EXPECT_EQ(a.zeich_einst.zeich_st.zeigen_rm.value, 1);
    const model::ZeichStRoutesStandin& z = model::route_standin().zeich_st;
    ASSERT_EQ(z.routen_m.size(), 2U);
    EXPECT_EQ(z.routen_m_selected, (std::vector<bool>{false, true}));
    EXPECT_EQ(model::state().route_auswahl, "01");
    // The progress text of the job is back after the drawing.
    EXPECT_EQ(app::headless_job_windows().anz, app::res_txt(3040, 5));
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(3040, 5));
}

TEST(RouteSuche, TheFastSearchesFindWhatThePlainOnesFind) {
    app::reset_state();
    app::state().fakt_dist = 1000;
    std::mt19937 zufall(7);
    std::uniform_real_distribution<double> schritt(-0.08, 0.08);
    for (const double breite : {0.0, 48.0, 70.0, -33.0}) {
        SCOPED_TRACE(breite);
        // A wandering track and waypoints scattered around it.
        std::vector<geo::pos_rec> pts;
        double x = 0, y = 0, vx = 0.05, vy = 0;
        for (int i = 0; i < 800; ++i) {
            vx = 0.9 * vx + schritt(zufall) * 0.3 + 0.005;
            vy = 0.9 * vy + schritt(zufall) * 0.3;
            x += vx;
            y += vy;
            pts.push_back({testsupport::semi(breite + y * grad_pro_km), testsupport::semi(8 + x * grad_pro_km)});
        }
        std::vector<geo::pos_rec> wps;
        for (size_t i = 0; i < pts.size(); i += 7)
            wps.push_back({pts[i].lat + static_cast<int32_t>(schritt(zufall) * 40000),
                           pts[i].lon + static_cast<int32_t>(schritt(zufall) * 40000)});
        for (const float tol : {0.0F, 0.01F, 0.05F, 0.2F, 1.0F}) {
            SCOPED_TRACE(tol);
            EXPECT_EQ(draw::route_suche::zuordnen(pts, wps, tol), draw::route_suche::zuordnen_einfach(pts, wps, tol));
            for (int32_t von = 0; von < 700; von += 47) {
                const int32_t bis = std::min<int32_t>(von + 300, 799);
                const geo::pos_rec anker = pts[static_cast<size_t>(von)];
                EXPECT_EQ(draw::route_suche::ende(pts, anker, von, bis, tol),
                          draw::route_suche::ende_einfach(pts, anker, von, bis, tol))
                    << von;
            }
        }
    }
}

TEST(RouteSuche, TiesGoToTheLowestPointAndLaterWaypointsWin) {
    app::reset_state();
    app::state().fakt_dist = 1000;
    // Two points at one place, and two waypoints nearest to the first of them.
    const std::vector<geo::pos_rec> pts = {km(0, 0), km(0, 0), km(1, 0)};
    const std::vector<geo::pos_rec> wps = {km(0.001, 0), km(0, 0.001), km(0.999, 0)};
    for (auto* f : {&draw::route_suche::zuordnen, &draw::route_suche::zuordnen_einfach}) {
        const std::vector<int32_t> z = (*f)(pts, wps, 0.01F, {});
        EXPECT_EQ(z, (std::vector<int32_t>{1, -1, 2}));
    }
}

} // namespace
