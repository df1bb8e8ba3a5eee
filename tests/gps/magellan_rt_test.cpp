// Magellan routes and tracks: sent to the simulated unit and read back over the
// pseudo-terminal, and in the route and track files of a unit mounted as a drive.
#include <gtest/gtest.h>

#include <QDate>

#include <functional>
#include <set>

#include "app/finbox.h"
#include "app/jobs.h"
#include "app/times.h"
#include "draw/trackpoints.h"
#include "magellan_fixture.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/text.h"
#include "gps/ident.h"
#include "gps/rte_transfer.h"
#include "model/import.h"
#include "gps/trk_transfer.h"
#include "gps/wpt_transfer.h"

namespace {

// Drive E is a unit named eXplorist with the folder ordner, and the transfers use it.
void einheit_e(const testsupport::TempDir& dir, const std::string& ordner) {
    app::state().gps_port = 100;
    const std::string e = dir.path() + "/E";
    ::mkdir(e.c_str(), 0700);
    ::mkdir((e + "/USBTRANS").c_str(), 0700);
    ::mkdir((e + "/" + ordner).c_str(), 0700);
    dir.write("E/USBTRANS/unit_id.dat", "eXplorist\r\n");
    platform::set_removable_drives(std::vector<std::string>{dir.path() + "/D", e});
}

// The list holds the unit's waypoints A to E; routes are built from them.
class MagRouten : public Magellan {
protected:
    MagRouten() { app::state().gps_max_routen = 20, app::state().gps_wp_pro_route = 30; }
    void liste() {
        MagellanSim quelle;
        verbinden(quelle);
        std::vector<std::string> w;
        int i = 0;
        for (const char* n : {"A", "B", "C", "D", "E"}) {
            w.push_back(mag_satz("PMGNWPL,4" + std::to_string(i) + "00.000,N,00830.500,E,5" + std::to_string(i) +
                                 ",M," + n + ",pt " + n + ",c"));
            ++i;
        }
        quelle.setzen("WPL", w);
        lesen();
        ASSERT_EQ(model::state().wayp_max, 4);
        gps::reset_state();
    }
    // The list holds waypoints of these names.
    void namen_liste(const std::vector<std::string>& namen) {
        MagellanSim quelle;
        verbinden(quelle);
        std::vector<std::string> w;
        for (const std::string& n : namen) w.push_back(mag_satz("PMGNWPL,4700.000,N,00830.500,E,5,M," + n + ",pt,c"));
        quelle.setzen("WPL", w);
        lesen();
        ASSERT_EQ(model::state().wayp_max, static_cast<int32_t>(namen.size()) - 1);
        gps::reset_state();
    }
    void route(const std::string& name, const std::string& keys) {
        model::ModelState& m = model::state();
        model::route_rec r;
        model::route_name_set(r, name);
        r.keys = keys;
        m.route.push_back(r);
        m.route_max = static_cast<int32_t>(m.route.size()) - 1;
    }
    static std::vector<std::string> rte(const std::vector<std::string>& v) {
        std::vector<std::string> out;
        for (const std::string& s : v)
            if (s.rfind("$PMGNRTE", 0) == 0) out.push_back(s);
        return out;
    }
};

} // namespace

TEST_F(MagRouten, RoutesSentAndReadBack) {
    liste();
    route("TOUR", "A$B$C$D$E$");
    route("EMPTY", "");
    route("BACK", "E$A$");
    MagellanSim ziel;
    verbinden(ziel);
    mag_r_schreiben({false, false, {}, 1});
    EXPECT_EQ(op2(), app::res_txt(2810, 3));
    // Five waypoints in three sentences; the route without waypoints takes no number.
    // Each waypoint name with its icon field, as units read them.
    EXPECT_EQ(ziel.gespeichert("RTE"), (std::vector<std::string>{
                                           mag_satz("PMGNRTE,3,1,c,01,A,a,B,a"),
                                           mag_satz("PMGNRTE,3,2,c,01,C,a,D,a"),
                                           mag_satz("PMGNRTE,3,3,c,01,E,a"),
                                           mag_satz("PMGNRTE,1,1,c,02,E,a,A,a"),
                                       }));
    EXPECT_EQ(ziel.routenpunkte(), (std::vector<std::string>{"A", "B", "C", "D", "E", "E", "A"}));
    ASSERT_TRUE(ziel.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));

    model::state().route.clear();
    model::state().route_max = -1;
    gps::reset_state();
    Mag_R_Lesen();
    EXPECT_EQ(op2(), app::res_txt(2740, 2));
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.route_max, 1);
    // Over the serial link a route is named by its number.
    EXPECT_EQ(model::route_name(m.route[0]), "01");
    EXPECT_EQ(m.route[0].keys, "A$B$C$D$E$");
    EXPECT_EQ(model::route_name(m.route[1]), "02");
    EXPECT_EQ(m.route[1].keys, "E$A$");
}

TEST_F(MagRouten, TheReceiverJobsReachTheMagellanSide) {
    liste();
    route("TOUR", "A$B$C$");
    route("BACK", "E$A$");
    gps::magellan_installieren();
    MagellanSim ziel;
    verbinden(ziel);
    // The route half of W_S with only the second route chosen, numbered from 5.
    gps::WpAuswahl wahl;
    wahl.ausw_r = true;
    wahl.ausw_rm = true;
    wahl.routen_m = {false, true};
    wahl.gar_v = 5;
    gps::G_R_Schreiben(wahl);
    EXPECT_EQ(rte(ziel.gespeichert("RTE")), (std::vector<std::string>{mag_satz("PMGNRTE,1,1,c,05,E,a,A,a")}));
    ASSERT_TRUE(ziel.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));

    // The route download job R_L reads it back.
    model::state().route.clear();
    model::state().route_max = -1;
    gps::reset_state();
    gps::G_R_Lesen();
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].keys, "E$A$");
    gps::rte_nachbarn() = gps::RteNachbarn{};
    gps::trk_nachbarn() = gps::TrkNachbarn{};
}

TEST_F(MagRouten, OnlyTheChosenRoutesFromTheChosenNumber) {
    liste();
    route("ONE", "A$B$");
    route("TWO", "C$");
    route("THREE", "D$E$");
    MagellanSim ziel;
    verbinden(ziel);
    mag_r_schreiben({true, true, {true, false, true}, 7});
    EXPECT_EQ(ziel.gespeichert("RTE"),
              (std::vector<std::string>{mag_satz("PMGNRTE,1,1,c,07,A,a,B,a"), mag_satz("PMGNRTE,1,1,c,08,D,a,E,a")}));
    // The waypoint result stands in the first line: the route result goes to the second.
    EXPECT_EQ(app::headless_job_windows().op2_anz2, app::res_txt(2810, 2));
    EXPECT_FLOAT_EQ(app::headless_job_windows().op2_faktor, 1.7f);
}

TEST_F(MagRouten, TheUnitsLimitsAreAsked) {
    liste();
    route("ONE", "A$B$C$");
    app::state().gps_wp_pro_route = 2;
    MagellanSim ziel;
    verbinden(ziel);
    boxes_->answer(platform::vbCancel);
    mag_r_schreiben({false, false, {}, 1});
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(2750, 3, "GPS") + "\r\n" + app::res_txt(2760));
    EXPECT_TRUE(ziel.gespeichert("RTE").empty());
    ASSERT_TRUE(ziel.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
}

TEST_F(MagRouten, SentencesWithIconsMessagesAndMismatches) {
    liste();
    MagellanSim sim;
    verbinden(sim);
    sim.setzen("RTE", {mag_satz("PMGNRTE,2,1,c,TOUR,A,a,B,b"), mag_satz("PMGNRTE,2,2,c,TOUR,<<>>,a,C,c"),
                       mag_satz("PMGNRTE,1,1,m,x,the way home"), mag_satz("PMGNRTE,1,1,c,HOME,D,E")});
    Mag_R_Lesen();
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.route_max, 1) << op2();
    EXPECT_EQ(model::route_name(m.route[0]), "TOUR");
    EXPECT_EQ(m.route[0].keys, "A$B$C$");
    EXPECT_EQ(model::route_name(m.route[1]), "HOME");
    EXPECT_EQ(m.route[1].keys, "D$E$");
    EXPECT_NE(m.route[1].instr.find("the way home"), std::string::npos);

    // A second sentence that names another route stops the building.
    gps::reset_state();
    sim.setzen("RTE", {mag_satz("PMGNRTE,2,1,c,TOUR,A,B"), mag_satz("PMGNRTE,2,2,c,OTHER,C")});
    Mag_R_Lesen();
    EXPECT_EQ(op2(), app::res_txt(2730));
    EXPECT_EQ(model::state().route_max, 1);
    // A complete route before the mismatch is kept and checked.
    gps::reset_state();
    sim.setzen("RTE", {mag_satz("PMGNRTE,1,1,c,NEW,A,B"), mag_satz("PMGNRTE,2,1,c,TOUR,A,B"),
                       mag_satz("PMGNRTE,2,2,c,OTHER,C")});
    Mag_R_Lesen();
    EXPECT_EQ(op2(), app::res_txt(2730));
    ASSERT_EQ(model::state().route_max, 2);
    EXPECT_EQ(model::route_name(model::state().route[2]), "NEW");
}

TEST_F(MagRouten, AUnitWithoutRoutes) {
    MagellanSim sim;
    verbinden(sim);
    Mag_R_Lesen();
    EXPECT_EQ(op2(), app::res_txt(2740, 0));
    // The end sentence is acknowledged and the transfer closed.
    ASSERT_TRUE(sim.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
    const std::vector<std::string> e = bodies(sim.empfangen());
    EXPECT_EQ(e[e.size() - 3], "$PMGNCMD,ROUTE");
    EXPECT_EQ(e[e.size() - 2], "$PMGNCSM,3D");
    // Silence after the request: the stopped answer, no HANDOFF.
    gps::reset_state();
    sim.fehler({.stumm_ab = static_cast<int>(sim.empfangen().size()) + 3});
    Mag_R_Lesen();
    EXPECT_EQ(op2(), app::res_txt(2680));
}

TEST_F(MagRouten, RouteFileOfAUnit) {
    liste();
    route("TOUR", "A$B$C$B$E$");
    einheit_e(dir_, "Routes");
    selmagfile_zeigen() = [] { selmagfile().filnam = "tour.rte"; };
    mag_r_schreiben({false, false, {}, 1});
    EXPECT_EQ(op2(), app::res_txt(2810, 1));
    const std::string datei = dir_.read("E/Routes/tour.rte");
    std::vector<std::string> z;
    for (size_t a = 0, b; (b = datei.find("\r\n", a)) != std::string::npos; a = b + 2) z.push_back(datei.substr(a, b - a));
    ASSERT_EQ(z.size(), 1u + 5 + 3 + 1);
    EXPECT_EQ(z[0], "$PMGNFMT,%RTE,NUM_MSG,ID,FLAG,NUM,NAME,WPT_NAME1,ICON1,WPT_NAME2,ICON2,CHKSUM%WPL,LAT,HEMI,LON,"
                    "HEMI,ALT,UNIT,NAME,MSG,ICON,CHKSUM,%META,ASCII");
    // A waypoint used twice is written twice.
    EXPECT_EQ(z[2].substr(0, 10), "$PMGNWPL,4");
    EXPECT_EQ(z[2], z[4]);
    EXPECT_EQ(z[6], mag_satz("PMGNRTE,3,1,c,1,TOUR,A,a,B,a"));
    EXPECT_EQ(z[8], mag_satz("PMGNRTE,3,3,c,1,TOUR,E,a"));
    EXPECT_EQ(z[9], "$PMGNCMD,END*3D");

    // Read into an empty list: the waypoints of the file and the route.
    model::reset_state();
    selmagfile_zeigen() = nullptr;
    Mag_R_Lesen();
    const model::ModelState& m = model::state();
    // A, B, C and E; the second line of B is the same waypoint.
    EXPECT_EQ(m.wayp_max, 3);
    ASSERT_EQ(m.route_max, 0) << op2();
    EXPECT_EQ(model::route_name(m.route[0]), "TOUR");
    EXPECT_EQ(m.route[0].keys, "A$B$C$B$E$");
}

// A file on the unit that a send would write over holds what the list may not: the question
// the list's save shows for an existing file comes first. Cancel keeps the file and shows the
// choice again; OK replaces it. A name typed in another case is the same file of the unit.
TEST_F(MagRouten, AUnitsFileIsReplacedOnlyAfterTheQuestion) {
    liste();
    route("TOUR", "A$B$");
    einheit_e(dir_, "My POIs");
    ::mkdir((dir_.path() + "/E/Routes").c_str(), 0700);
    struct Fall {
        const char* ordner;
        const char* datei;
        std::function<void()> senden;
        const char* satz;
    };
    const std::vector<Fall> faelle = {
        {"My POIs", "pois.upt", [] { mag_w_schreiben(alle); }, "$PMGNWPL,"},
        {"Routes", "r1.rte", [] { mag_r_schreiben({false, false, {}, 1}); }, "$PMGNRTE,"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        const std::string rel = std::string("E/") + f.ordner + "/" + f.datei;
        const std::string alt = "$PMGNFMT,the unit's own\r\nits points\r\n";
        dir_.write(rel, alt);
        const std::string frage = app::res_txt(3680) + "\r\n" + app::res_txt(3700, dir_.path() + "/" + rel);
        for (const std::string getippt : {"", "UPPER"}) {
            // The choice offers the unit's file (or the name is typed in capitals); then Cancel.
            std::vector<std::string> namen;
            selmagfile_zeigen() = [&] {
                gps::SelMagfile& s = selmagfile();
                if (namen.empty() && getippt == "UPPER") s.filnam = platform::UCase(f.datei);
                if (!namen.empty()) s.CancelButton_Click();
                namen.push_back(s.filnam);
            };
            boxes_->answer(platform::vbCancel);
            f.senden();
            ASSERT_EQ(namen.size(), 2u);
            EXPECT_EQ(namen[0], getippt.empty() ? std::string(f.datei) : platform::UCase(f.datei));
            EXPECT_EQ(boxes_->asked.back().text, frage);
            EXPECT_EQ(boxes_->asked.back().flags & 7, platform::vbOKCancel);
            EXPECT_EQ(dir_.read(rel), alt);
            EXPECT_FALSE(platform::file_exists(dir_.path() + "/E/" + f.ordner + "/" + platform::UCase(f.datei)));
        }
        selmagfile_zeigen() = nullptr;
        boxes_->answer(platform::vbOK);
        f.senden();
        EXPECT_EQ(boxes_->asked.back().text, frage);
        const std::string neu = dir_.read(rel);
        EXPECT_NE(neu, alt);
        EXPECT_NE(neu.find(std::string("\r\n") + f.satz), std::string::npos) << neu;
        EXPECT_EQ(neu.find("its points"), std::string::npos);
    }
}

TEST_F(MagRouten, WaypointsAndRoutesKeptInFullWithAndWithoutHandshaking) {
    struct Fall {
        const char* name;
        bool handshake;
        bool verzoegert;
    };
    const Fall faelle[] = {{"off", false, false}, {"on", true, false}, {"on, late acknowledgement", true, true}};
    for (const Fall& f : faelle) {
        model::reset_state();
        gps::reset_state();
        liste();
        route("TOUR", "A$B$C$D$E$");
        route("BACK", "E$A$");
        MagellanSim ziel;
        ziel.handshake(f.handshake);
        MagellanSim::Fehler fe;
        fe.quittung_verzoegert = f.verzoegert;
        ziel.fehler(fe);
        verbinden(ziel);
        G_W_schreiben(alle);
        EXPECT_EQ(op2(), app::res_txt(2980, "MERIDIAN GPS", 5)) << f.name;
        EXPECT_EQ(ziel.gespeichert("WPL").size(), 5u) << f.name;
        link_oeffnen(false);
        gps::reset_state();
        mag_r_schreiben({false, false, {}, 1});
        EXPECT_EQ(op2(), app::res_txt(2810, 2)) << f.name;
        EXPECT_EQ(ziel.routenpunkte(), (std::vector<std::string>{"A", "B", "C", "D", "E", "E", "A"})) << f.name;
        link_oeffnen(false);
        // Read back: the same points.
        model::state().route.clear();
        model::state().route_max = -1;
        gps::reset_state();
        Mag_R_Lesen();
        ASSERT_EQ(model::state().route_max, 1) << f.name << " " << op2();
        EXPECT_EQ(model::state().route[0].keys, "A$B$C$D$E$") << f.name;
        EXPECT_EQ(model::state().route[1].keys, "E$A$") << f.name;
        link_oeffnen(false);
    }
}

TEST_F(MagRouten, RouteSentencesWithOrWithoutIconFields) {
    namen_liste({"A", "B", "alpha", "beta", "x"});
    MagellanSim sim;
    verbinden(sim);
    struct Fall {
        std::string satz, keys;
    };
    const Fall faelle[] = {
        {"PMGNRTE,1,1,c,R,A,a,B,b", "A$B$"},
        {"PMGNRTE,1,1,c,R,alpha,beta", "alpha$beta$"}, // names alone, the second in lower case
        {"PMGNRTE,1,1,c,R,x,y", "x$"},                 // a one-letter field after a name is its icon
    };
    for (const Fall& f : faelle) {
        model::state().route.clear();
        model::state().route_max = -1;
        gps::reset_state();
        sim.setzen("RTE", {mag_satz(f.satz)});
        Mag_R_Lesen();
        ASSERT_EQ(model::state().route_max, 0) << f.satz;
        EXPECT_EQ(model::state().route[0].keys, f.keys) << f.satz;
        link_oeffnen(false);
    }
}

TEST_F(MagRouten, ADamagedSentenceCountEndsTheRoutesAsDamaged) {
    liste();
    MagellanSim sim;
    verbinden(sim);
    for (const char* zahl : {"1E60,1", "1,1E60", "-5,1", "200000,1"}) {
        model::state().route.clear();
        model::state().route_max = -1;
        gps::reset_state();
        sim.setzen("RTE", {mag_satz("PMGNRTE,1,1,c,GOOD,A,a"), mag_satz(std::string("PMGNRTE,") + zahl + ",c,BAD,B,a"),
                           mag_satz("PMGNRTE,1,1,c,LATE,C,a")});
        Mag_R_Lesen();
        EXPECT_EQ(op2(), app::res_txt(2730)) << zahl;
        ASSERT_EQ(model::state().route_max, 0) << zahl;
        EXPECT_EQ(model::route_name(model::state().route[0]), "GOOD") << zahl;
        EXPECT_TRUE(boxes_->asked.empty()) << zahl;
        link_oeffnen(false);
    }
}

TEST_F(MagRouten, UnitFilesWithOnlyTheirFormatLineAreEmpty) {
    einheit_e(dir_, "Routes");
    ::mkdir((dir_.path() + "/E/My POIs").c_str(), 0700);
    ::mkdir((dir_.path() + "/E/Track Logs").c_str(), 0700);
    dir_.write("E/Routes/r.rte",
               "$PMGNFMT,%RTE,NUM_MSG,ID,FLAG,NUM,NAME,WPT_NAME1,ICON1,WPT_NAME2,ICON2,CHKSUM%WPL,LAT,HEMI,LON,"
               "HEMI,ALT,UNIT,NAME,MSG,ICON,CHKSUM,%META,ASCII\r\n");
    dir_.write("E/My POIs/w.upt", "$PMGNFMT,%WPL,LAT,HEMI,LON,HEMI,ALT,UNIT,NAME,MSG,ICON,CHKSUM,%META,ASCII\r\n");
    dir_.write("E/Track Logs/t.log", "$PMGNFMT,%TRK,LAT,HEMI,LON,HEMI,ALT,UNIT,TIME,VALID,NAME,%META,ASCII\r\n");
    Mag_R_Lesen();
    EXPECT_EQ(op2(), app::res_txt(2740, 0));
    EXPECT_EQ(model::state().route_max, -1);
    EXPECT_EQ(model::state().wayp_max, -1);
    gps::reset_state();
    app::headless_job_windows().op2_anz.clear();
    lesen();
    EXPECT_NE(op2(), app::res_txt(2680));
    EXPECT_EQ(model::state().wayp_max, -1);
    gps::reset_state();
    app::headless_job_windows().op2_anz.clear();
    draw::reset_state();
    draw::state().track_max = 0;
    draw::state().track_namen = {""};
    mag_t_lesen();
    EXPECT_EQ(op2(), app::res_txt(2410, " 0"));
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_TRUE(boxes_->asked.empty());
    draw::reset_state();
}

// --- Tracks ---

namespace {

class MagTrack : public Magellan {
protected:
    MagTrack() {
        draw::reset_state();
        draw::state().track_max = 0;
        draw::state().track_namen = {""};
        app::state().gps_max_trackp = 10000;
    }
    ~MagTrack() override { draw::reset_state(); }
    static int32_t tag(int y, int m, int d) { return static_cast<int32_t>(QDate(1989, 12, 31).daysTo(QDate(y, m, d))); }
    const draw::trackp_rec& p(int i) const { return draw::state().trackp[static_cast<size_t>(i)]; }
};

} // namespace

TEST_F(MagTrack, PointsOverMidnightWithSegmentsNamesAndAskedDate) {
    MagellanSim sim;
    verbinden(sim);
    sim.setzen("TRK", {
                          mag_satz("PMGNTRK,4712.000,N,00830.000,E,,,235000.00,V,"),
                          mag_satz("PMGNTRK,4712.000,N,00830.000,E,100,M,235950.00,A,START"),
                          mag_satz("PMGNTRK,4712.100,N,00830.100,E,328,F,000010.00,A,START"),
                          mag_satz("PMGNTRK,4712.200,N,00830.200,E,,,000311.00,A,"),
                          mag_satz("PMGNTRK,4712.300,N,00830.300,E,,,000611.00,A,"),
                      });
    boxes_->answer_input("2024-05-01");
    mag_t_lesen();
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 3) << op2();
    EXPECT_EQ(op2(), app::res_txt(2410, " 4"));
    const int32_t t0 = tag(2024, 5, 1) * 86400 + 23 * 3600 + 59 * 60 + 50;
    EXPECT_EQ(p(0).time, t0);
    EXPECT_EQ(p(1).time, t0 + 20);
    EXPECT_EQ(p(2).time, t0 + 20 + 181);
    EXPECT_EQ(p(3).time, t0 + 20 + 181 + 180);
    // The first valid point starts the segment and the track, also after the dropped one.
    EXPECT_EQ(p(0).seg_start, -1);
    EXPECT_EQ(p(0).trk_start, 1);
    EXPECT_EQ(p(1).seg_start, 0);
    EXPECT_EQ(p(2).seg_start, 0);
    EXPECT_EQ(p(3).seg_start, 0);
    EXPECT_EQ(p(0).alt, 100);
    EXPECT_EQ(p(1).alt, 100); // 328 feet
    EXPECT_EQ(p(2).alt, model::alt_none);
    EXPECT_EQ(p(0).text, "START");
    EXPECT_EQ(p(1).text, "");
    EXPECT_EQ(p(2).text, "");
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "START");
    // The date was asked once.
    EXPECT_EQ(std::count_if(boxes_->asked.begin(), boxes_->asked.end(), [](auto& a) { return a.input; }), 1);
    // The end line gets an acknowledgement of its own: the unit waits for nothing more.
    ASSERT_TRUE(sim.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
    const std::vector<std::string> e = sim.empfangen();
    EXPECT_EQ(e[e.size() - 2], mag_satz("PMGNCSM,3D"));
    EXPECT_TRUE(sim.warte_auf_stand([](const MagellanSim::Stand& st) { return !st.wartet; }, 3));
}

TEST_F(MagTrack, AGapOfMoreThanFiveMinutesStartsASegment) {
    MagellanSim sim;
    verbinden(sim);
    sim.setzen("TRK", {
                          mag_satz("PMGNTRK,4712.000,N,00830.000,E,,,100000.00,A,,010524"),
                          mag_satz("PMGNTRK,4712.000,N,00830.000,E,,,100500.00,A,,010524"),
                          mag_satz("PMGNTRK,4712.000,N,00830.000,E,,,101001.00,A,,010524"),
                      });
    mag_t_lesen();
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(p(0).time, tag(2024, 5, 1) * 86400 + 36000);
    EXPECT_EQ(p(1).seg_start, 0);
    EXPECT_EQ(p(2).seg_start, -1);
    // Without names the title is the download's title with the first point's date.
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel,
              "Track " + platform::short_date_text(app::time_to_local(p(0).time)));
}

// A download that brought no point leaves the title box as it was, also an empty one beside
// a loaded track: no receiver answers, or it ends its log at once.
TEST_F(MagTrack, ADownloadWithoutNewPointsLeavesTheTitleAsItWas) {
    for (const bool stumm : {true, false}) {
        SCOPED_TRACE(stumm ? "no answer" : "an empty log");
        draw::DrawState& d = draw::state();
        d.trackp.assign(2, draw::trackp_rec{});
        d.trackp[0].lat = 500000000;
        d.trackp[0].time = tag(2024, 5, 1) * 86400;
        d.trackp[0].trk_start = 1;
        d.trackp[1].lat = 500001000;
        d.trackp_max = 1;
        app::ZeichStControls& zs = app::state().zeich_einst.zeich_st;
        zs.track_titel.clear();
        app::headless_job_windows().op2_anz.clear();
        MagellanSim sim;
        verbinden(sim);
        if (stumm) {
            MagellanSim::Fehler f;
            f.stumm_ab = 0;
            sim.fehler(f);
        } else {
            sim.setzen("TRK", {});
        }
        mag_t_lesen();
        EXPECT_EQ(d.trackp_max, 1);
        EXPECT_EQ(zs.track_titel, "");
        EXPECT_TRUE(zs.track_titel_visible);
        if (stumm) {
            EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(1110));
        }
        link_oeffnen(false);
    }
}

TEST_F(MagTrack, TrackSentAndReadBack) {
    draw::DrawState& d = draw::state();
    d.trackp.resize(80);
    d.trackp_max = 79;
    for (int i = 0; i < 80; ++i) {
        d.trackp[static_cast<size_t>(i)].lat = s(47.2 + i * 0.001);
        d.trackp[static_cast<size_t>(i)].lon = s(-8.5 - i * 0.001);
        d.trackp[static_cast<size_t>(i)].alt = i == 3 ? model::alt_none : static_cast<int16_t>(400 + i);
        d.trackp[static_cast<size_t>(i)].time = i == 75 ? 0 : tag(2024, 5, 1) * 86400 + 3600 + i * 10;
    }
    MagellanSim ziel;
    verbinden(ziel);
    mag_t_schreiben();
    EXPECT_EQ(op2(), app::res_txt(2830, 80));
    const std::vector<std::string> t = ziel.gespeichert("TRK");
    ASSERT_EQ(t.size(), 80u);
    EXPECT_EQ(t[0], mag_satz("PMGNTRK,4712.000,N,00830.000,W,400,M,010000.00,A"));
    EXPECT_EQ(t[3].substr(0, 46), "$PMGNTRK,4712.180,N,00830.180,W,,,010030.00,A*");
    // A point without time: the time of day its index gives.
    EXPECT_NE(t[75].find(",000115.00,A*"), std::string::npos);

    // Read back into an empty array: positions, altitudes, times of the dated points.
    gps::reset_state();
    const std::vector<draw::trackp_rec> vorher(d.trackp.begin(), d.trackp.begin() + 80);
    d.trackp.clear();
    d.trackp_max = -1;
    boxes_->answer_input("2024-05-01");
    mag_t_lesen();
    ASSERT_EQ(d.trackp_max, 79);
    for (int i = 0; i < 75; ++i) {
        EXPECT_NEAR(p(i).lat, vorher[static_cast<size_t>(i)].lat, 200) << i;
        EXPECT_NEAR(p(i).lon, vorher[static_cast<size_t>(i)].lon, 200) << i;
        EXPECT_EQ(p(i).alt, vorher[static_cast<size_t>(i)].alt) << i;
        EXPECT_EQ(p(i).time, vorher[static_cast<size_t>(i)].time) << i;
    }
}

TEST_F(MagTrack, TrackFileOfAUnit) {
    draw::DrawState& d = draw::state();
    d.trackp.resize(2);
    d.trackp_max = 1;
    d.trackp[0].lat = s(47.2);
    d.trackp[0].alt = 10;
    d.trackp[0].time = tag(2024, 5, 1) * 86400 + 3600;
    d.trackp[1].lat = s(47.3);
    d.trackp[1].alt = model::alt_none;
    d.trackp[1].time = 0;
    einheit_e(dir_, "Track Logs");
    dir_.write("E/Track Logs/old.log", "");
    selmagfile_zeigen() = [] { selmagfile().filnam = "new.trk"; };
    mag_t_schreiben();
    EXPECT_EQ(op2(), app::res_txt(2830, 2));
    EXPECT_EQ(dir_.read("E/Track Logs/new.trk"),
              "$PMGNFMT,%TRK,LAT,HEMI,LON,HEMI,ALT,UNIT,TIME,VALID,NAME,%META,ASCII\r\n" +
                  mag_satz("PMGNTRK,4712.000,N,00000.000,E,10,M,010000.00,A,,010524") + "\r\n" +
                  mag_satz("PMGNTRK,4718.000,N,00000.000,E,,,000001.00,A,,311289") + "\r\n$PMGNCMD,END*3D\r\n");
    // The list shows the .trk files before the .log files.
    selmagfile_zeigen() = nullptr;
    d.trackp.clear();
    d.trackp_max = -1;
    mag_t_lesen();
    EXPECT_EQ(selmagfile().List1, (std::vector<std::string>{"new.trk", "old.log"}));
    ASSERT_EQ(d.trackp_max, 1);
    EXPECT_EQ(p(0).time, tag(2024, 5, 1) * 86400 + 3600);
    EXPECT_EQ(p(1).time, tag(1989, 12, 31) * 86400 + 1 + 86400); // an earlier time: the next day
}

TEST_F(MagTrack, APointWithoutTimeMovesNoDate) {
    MagellanSim sim;
    verbinden(sim);
    sim.setzen("TRK", {
                          mag_satz("PMGNTRK,4712.000,N,00830.000,E,,,120000.00,A,,010524"),
                          mag_satz("PMGNTRK,4712.000,N,00830.000,E,,,,A,,"),
                          mag_satz("PMGNTRK,4712.000,N,00830.000,E,,,120010.00,A,,"),
                      });
    mag_t_lesen();
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(p(1).time, 0);
    EXPECT_EQ(p(2).time, tag(2024, 5, 1) * 86400 + 12 * 3600 + 10);
}

TEST_F(MagTrack, UntimedPointsBeyondADayKeepAValidTimeOfDay) {
    draw::DrawState& d = draw::state();
    d.trackp.resize(86402);
    d.trackp_max = 86401;
    app::state().gps_max_trackp = 30000;
    einheit_e(dir_, "Track Logs");
    selmagfile_zeigen() = [] { selmagfile().filnam = "long.trk"; };
    boxes_->answer(platform::vbOK); // more points than the unit holds: send them all the same
    mag_t_schreiben();
    EXPECT_EQ(op2(), app::res_txt(2830, 86402));
    const std::string datei = dir_.read("E/Track Logs/long.trk");
    // Point 86401 has the index's time of day after a whole day: 00:00:01.
    const size_t letzte = datei.rfind("$PMGNTRK");
    EXPECT_NE(datei.find(",000001.00,A,,311289*", letzte), std::string::npos);
    EXPECT_EQ(datei.find(",24"), std::string::npos);
}

TEST_F(MagTrack, ADamagedTimeFieldEndsTheDownloadAsDamaged) {
    MagellanSim sim;
    verbinden(sim);
    sim.setzen("TRK", {mag_satz("PMGNTRK,4712.000,N,00830.000,W,400,M,010000.00,A,,010524"),
                       mag_satz("PMGNTRK,4712.100,N,00830.000,W,400,M,01,A"),
                       mag_satz("PMGNTRK,4712.200,N,00830.000,W,400,M,010020.00,A")});
    mag_t_lesen();
    // The point before stays; the message is the damaged transfer's; the closing steps ran
    // (the unit was stopped and released).
    EXPECT_EQ(op2(), app::res_txt(2730));
    EXPECT_EQ(draw::state().trackp_max, 0);
    EXPECT_TRUE(boxes_->asked.empty());
    ASSERT_TRUE(sim.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
    bool gestoppt = false;
    for (const std::string& z : sim.empfangen()) gestoppt = gestoppt || z.rfind("$PMGNCMD,STOP", 0) == 0;
    EXPECT_TRUE(gestoppt);
}

// --- Answers that come late ---

namespace {

// The date question as a user leaves it standing: it is answered only once the unit waits for
// no acknowledgement any more (it has given up, or its transfer has ended). Events run while
// it stands, as they do under a modal window.
class DatumSpaet : public app::FinboxImpl {
public:
    DatumSpaet(const MagellanSim& sim, int& gefragt) : sim_(sim), gefragt_(gefragt) {}
    std::string ask(const app::FinboxFrage&) override {
        ++gefragt_;
        for (int i = 0; i < 600 && !sim_.warte_auf_stand([](const MagellanSim::Stand& s) { return !s.wartet; }, 0.05); ++i)
            platform::DoEvents();
        return "2024-05-01";
    }

private:
    const MagellanSim& sim_;
    int& gefragt_;
};

} // namespace

TEST_F(MagTrack, PointsWithoutDatesAreDatedWhileNoUnitWaits) {
    MagellanSim sim;
    // A time-out far beyond any stall of a busy machine, and within the question's wait: a
    // sentence sent again shows the question asked while the unit waited.
    sim.wiederholen_nach(std::chrono::seconds(20));
    verbinden(sim);
    std::vector<std::string> saetze;
    for (int i = 0; i < 6; ++i)
        saetze.push_back(mag_satz("PMGNTRK,4712." + std::to_string(100 + i) + ",N,00830.000,E,40" + std::to_string(i) +
                                  ",M,1000" + std::to_string(i) + "0.00,A,"));
    sim.setzen("TRK", saetze);
    int gefragt = 0;
    std::unique_ptr<app::FinboxImpl> vorher = app::set_finbox_impl(std::make_unique<DatumSpaet>(sim, gefragt));
    mag_t_lesen();
    app::set_finbox_impl(std::move(vorher));
    const draw::DrawState& d = draw::state();
    EXPECT_EQ(gefragt, 1);
    ASSERT_EQ(d.trackp_max, 5) << op2();
    EXPECT_EQ(op2(), app::res_txt(2410, " 6"));
    EXPECT_EQ(app::headless_job_windows().op2_anz2, "");
    for (int i = 0; i < 6; ++i) {
        const double minuten = (12100 + i) / 1000.0;
        EXPECT_EQ(p(i).lat, static_cast<int32_t>(std::round(semi * 47 / 180 + semi * minuten / 180 / 60))) << i;
        EXPECT_EQ(p(i).alt, 400 + i) << i;
        EXPECT_EQ(p(i).time, tag(2024, 5, 1) * 86400 + 10 * 3600 + i * 10) << i;
    }
    // The unit never had to send a sentence again.
    EXPECT_EQ(sim.stand().wiederholungen, 0);
    EXPECT_FALSE(sim.stand().aufgegeben);
}

// A unit that stops sending in the middle of its log: the points that came stay, and the
// status says the track is incomplete.
TEST_F(MagTrack, ATrackTheUnitStopsSendingIsSaidToBeIncomplete) {
    MagellanSim sim;
    verbinden(sim);
    std::vector<std::string> saetze;
    for (int i = 0; i < 6; ++i)
        saetze.push_back(mag_satz("PMGNTRK,4712." + std::to_string(100 + i) + ",N,00830.000,E,40" + std::to_string(i) +
                                  ",M,1000" + std::to_string(i) + "0.00,A,,010524"));
    sim.setzen("TRK", saetze);
    // VERSION, its acknowledgement, HANDON, TRACK and two acknowledgements: the third one
    // gets no answer.
    MagellanSim::Fehler f;
    f.stumm_ab = 6;
    sim.fehler(f);
    mag_t_lesen();
    EXPECT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(op2(), app::res_txt(2680));
    EXPECT_EQ(app::headless_job_windows().op2_anz2, app::res_txt(10060, 3));
    // No acknowledgement and no HANDOFF to a unit that does not answer.
    const std::vector<std::string> e = bodies(sim.empfangen());
    EXPECT_EQ(std::count(e.begin(), e.end(), "$PMGNCMD,HANDOFF"), 0);
}

// A track of one point that the unit stops sending after it: said as one point, in the
// chosen language.
TEST_F(MagTrack, OnePointOfACutOffTrackIsSaidAsOne) {
    for (int16_t sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        draw::reset_state();
        draw::state().track_max = 0;
        draw::state().track_namen = {""};
        gps::reset_state();
        MagellanSim sim;
        verbinden(sim);
        sim.setzen("TRK", {mag_satz("PMGNTRK,4712.100,N,00830.000,E,400,M,100010.00,A,,010524"),
                           mag_satz("PMGNTRK,4712.200,N,00830.000,E,401,M,100020.00,A,,010524")});
        // VERSION, its acknowledgement, HANDON and TRACK: the first point's acknowledgement
        // gets no answer.
        MagellanSim::Fehler f;
        f.stumm_ab = 4;
        sim.fehler(f);
        app::headless_job_windows().op2_anz2.clear();
        mag_t_lesen();
        EXPECT_EQ(draw::state().trackp_max, 0);
        EXPECT_EQ(app::headless_job_windows().op2_anz2,
                  sprache == 0 ? "The track is incomplete: the one point received up to then is kept."
                               : "Der Track ist unvollst\xE4ndig: der eine bis dahin empfangene Punkt bleibt erhalten.");
        link_oeffnen(false);
    }
    app::state().sprache = 0;
}

// While a download's sentences come, the status counts them, the one just received
// included: 1 for the first and the whole count after the last (6 for 6).
TEST_F(MagRouten, TheStatusCountsTheRecordsAsTheyCome) {
    liste();
    draw::reset_state();
    draw::state().track_max = 0;
    draw::state().track_namen = {""};
    std::vector<std::string> wpl, trk;
    for (int i = 1; i <= 6; ++i) {
        wpl.push_back(mag_satz("PMGNWPL,4700.000,N,00830.500,E,5,M,NEW" + std::to_string(i) + ",pt,c"));
        trk.push_back(mag_satz("PMGNTRK,4712." + std::to_string(100 + i) + ",N,00830.000,E,40" + std::to_string(i) +
                               ",M,1000" + std::to_string(i) + "0.00,A,,010524"));
    }
    struct Fall {
        const char* art;
        std::vector<std::string> saetze;
        int text;
        const char* erst;
    };
    const std::vector<Fall> faelle = {
        {"WPL", wpl, 2840, ""},
        {"RTE",
         {mag_satz("PMGNRTE,2,1,c,TOUR,A,a,B,a"), mag_satz("PMGNRTE,2,2,c,TOUR,C,a"), mag_satz("PMGNRTE,1,1,c,HOME,D,a,E,a")},
         2660, "Route"},
        {"TRK", trk, 2660, "Track"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art);
        gps::reset_state();
        MagellanSim sim;
        verbinden(sim);
        sim.setzen(f.art, f.saetze);
        AnzeigeVerlauf w;
        const std::string art = f.art;
        if (art == "WPL") mag_w_lesen(false);
        else if (art == "RTE") Mag_R_Lesen();
        else mag_t_lesen();
        const int n = static_cast<int>(f.saetze.size());
        EXPECT_EQ(w.mit_text(f.text, "MERIDIAN GPS"), empfang_zaehlt(f.text, "MERIDIAN GPS", f.erst, n));
        link_oeffnen(false);
    }
    draw::reset_state();
}

namespace {

// A busy machine: the program stops for a while when it shows the status text halt, here
// until the unit has sent its waiting sentence again.
class Aufgehalten : public app::HeadlessJobWindows {
public:
    Aufgehalten(const MagellanSim& sim, std::string halt) : sim_(sim), halt_(std::move(halt)) {}
    void set_anz(const std::string& t) override {
        HeadlessJobWindows::set_anz(t);
        if (t != halt_ || gehalten) return;
        gehalten = sim_.warte_auf_stand([](const MagellanSim::Stand& s) { return s.wiederholungen >= 1; }, 10);
    }
    bool gehalten = false;

private:
    const MagellanSim& sim_;
    std::string halt_;
};

} // namespace

// Each sentence of a download is one record however late its acknowledgement: the repeat the
// unit sends meanwhile is no further sentence, and every later acknowledgement answers its
// own sentence.
TEST_F(MagRouten, ASentenceSentAgainForALateAcknowledgementIsOneRecord) {
    liste();
    draw::reset_state();
    draw::state().track_max = 0;
    draw::state().track_namen = {""};
    struct Fall {
        const char* art;
        std::vector<std::string> saetze;
        int halt_text;
        int32_t halt_bei;
    };
    std::vector<std::string> wpl, trk;
    for (int i = 1; i <= 6; ++i) {
        wpl.push_back(mag_satz("PMGNWPL,4700.000,N,00830.500,E,5,M,NEW" + std::to_string(i) + ",pt,c"));
        trk.push_back(mag_satz("PMGNTRK,4712." + std::to_string(100 + i) + ",N,00830.000,E,40" + std::to_string(i) +
                               ",M,1000" + std::to_string(i) + "0.00,A,,010524"));
    }
    const std::vector<Fall> faelle = {
        {"WPL", wpl, 2840, 3},
        {"RTE",
         {mag_satz("PMGNRTE,2,1,c,TOUR,A,a,B,a"), mag_satz("PMGNRTE,2,2,c,TOUR,C,a"), mag_satz("PMGNRTE,1,1,c,HOME,D,a,E,a")},
         2660, 2},
        {"TRK", trk, 2660, 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art);
        // Sentences that an acknowledgement tells apart.
        std::set<std::string> ziffern;
        for (const std::string& z : f.saetze) ziffern.insert(z.substr(z.size() - 2));
        ASSERT_EQ(ziffern.size(), f.saetze.size());
        gps::reset_state();
        MagellanSim sim;
        verbinden(sim);
        sim.setzen(f.art, f.saetze);
        Aufgehalten w(sim, app::res_txt(f.halt_text, "MERIDIAN GPS", f.halt_bei));
        app::JobWindows* vorher = app::set_job_windows(&w);
        const std::string art = f.art;
        if (art == "WPL") mag_w_lesen(false);
        else if (art == "RTE") Mag_R_Lesen();
        else mag_t_lesen();
        app::set_job_windows(vorher);
        EXPECT_TRUE(w.gehalten);
        const model::ModelState& m = model::state();
        if (art == "WPL") {
            ASSERT_EQ(m.wayp_max, 4 + 6) << w.op2_anz;
            for (int i = 1; i <= 6; ++i) EXPECT_TRUE(wp("NEW" + std::to_string(i))) << i;
        } else if (art == "RTE") {
            ASSERT_EQ(m.route_max, 1) << w.op2_anz;
            EXPECT_EQ(m.route[0].keys, "A$B$C$");
            EXPECT_EQ(m.route[1].keys, "D$E$");
            EXPECT_EQ(w.op2_anz, app::res_txt(2740, 2));
        } else {
            ASSERT_EQ(draw::state().trackp_max, 5) << w.op2_anz;
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(draw::state().trackp[static_cast<size_t>(i)].time,
                          static_cast<int32_t>(QDate(1989, 12, 31).daysTo(QDate(2024, 5, 1))) * 86400 + 10 * 3600 +
                              (i + 1) * 10)
                    << i;
        }
        // The acknowledgements the unit got: each of its sentences once, in turn; then the
        // closing one, the end line's own checksum.
        ASSERT_TRUE(sim.warte_auf([](auto& v) { return v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
        std::vector<std::string> quittungen;
        for (const std::string& e : sim.empfangen())
            if (e.rfind("$PMGNCSM,", 0) == 0) quittungen.push_back(e.substr(9, 2));
        std::vector<std::string> erwartet = {quittungen.front()}; // the version reply's
        for (const std::string& z : f.saetze) erwartet.push_back(z.substr(z.size() - 2));
        erwartet.push_back("3D");
        EXPECT_EQ(quittungen, erwartet);
        EXPECT_GE(sim.stand().wiederholungen, 1);
        link_oeffnen(false);
    }
    draw::reset_state();
}

// An acknowledgement the unit did not hear: the unit sends its sentence again and again, the
// program passes over the repeats and, once nothing new has come within its time-out, sends
// the acknowledgement once more; the download goes on, each sentence one record.
TEST_F(MagRouten, AnAcknowledgementTheUnitDidNotHearIsSentOnceMore) {
    liste();
    draw::reset_state();
    draw::state().track_max = 0;
    draw::state().track_namen = {""};
    std::vector<std::string> wpl, trk;
    for (int i = 1; i <= 5; ++i) {
        wpl.push_back(mag_satz("PMGNWPL,4700.000,N,00830.500,E,5,M,LOST" + std::to_string(i) + ",pt,c"));
        trk.push_back(mag_satz("PMGNTRK,4712." + std::to_string(100 + i) + ",N,00830.000,E,40" + std::to_string(i) +
                               ",M,1000" + std::to_string(i) + "0.00,A,,010524"));
    }
    for (const std::string art : {"WPL", "TRK"}) {
        SCOPED_TRACE(art);
        const std::vector<std::string>& saetze = art == "WPL" ? wpl : trk;
        gps::reset_state();
        MagellanSim sim;
        verbinden(sim);
        sim.setzen(art, saetze);
        // The acknowledgements: the version reply's (0), then one for each sentence; the one
        // of the third sentence goes unheard.
        MagellanSim::Fehler f;
        f.quittung_ueberhoert = 3;
        sim.fehler(f);
        if (art == "WPL") mag_w_lesen(false);
        else mag_t_lesen();
        if (art == "WPL") {
            ASSERT_EQ(model::state().wayp_max, 4 + 5);
            for (int i = 1; i <= 5; ++i) EXPECT_TRUE(wp("LOST" + std::to_string(i))) << i;
        } else {
            ASSERT_EQ(draw::state().trackp_max, 4);
            for (int i = 0; i < 5; ++i) EXPECT_EQ(draw::state().trackp[static_cast<size_t>(i)].alt, 401 + i) << i;
        }
        ASSERT_TRUE(sim.warte_auf([](auto& v) { return v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
        std::vector<std::string> quittungen;
        for (const std::string& e : sim.empfangen())
            if (e.rfind("$PMGNCSM,", 0) == 0) quittungen.push_back(e.substr(9, 2));
        std::vector<std::string> erwartet = {quittungen.front()};
        for (size_t i = 0; i < saetze.size(); ++i) {
            erwartet.push_back(saetze[i].substr(saetze[i].size() - 2));
            if (i == 2) erwartet.push_back(erwartet.back()); // once more
        }
        erwartet.push_back("3D");
        EXPECT_EQ(quittungen, erwartet);
        EXPECT_GE(sim.stand().wiederholungen, 1);
        EXPECT_FALSE(sim.stand().aufgegeben);
        link_oeffnen(false);
    }
    draw::reset_state();
}

namespace {

// The date question of a track download, answered once the unit has sent its end line again
// and that repeat has come in while the question stood.
class DatumNachWiederholung : public app::FinboxImpl {
public:
    explicit DatumNachWiederholung(const MagellanSim& sim) : sim_(sim) {}
    std::string ask(const app::FinboxFrage&) override {
        ++gefragt;
        for (int i = 0; i < 400 && !angekommen; ++i) {
            platform::WaitEvents(0.05);
            angekommen = sim_.stand().wiederholungen >= 1 &&
                         gps::state().comm_puffer.find("$PMGNCMD,END") != std::string::npos;
        }
        return "2024-05-01";
    }
    int gefragt = 0;
    bool angekommen = false;

private:
    const MagellanSim& sim_;
};

} // namespace

// A unit that wants every sentence it sends acknowledged with that sentence's checksum, its
// end line too, sends the end line again when its acknowledgement does not reach it; here the
// repeat comes while the track's date question stands. It answers none of the commands that
// follow: the waypoint read, the route read and the identification each get their own answer.
TEST_F(MagTrack, AnEndLineSentAgainDuringTheDateQuestionAnswersNoLaterCommand) {
    MagellanSim sim;
    sim.handshake(true);
    sim.wiederholen_nach(std::chrono::milliseconds(300));
    verbinden(sim);
    sim.setzen("TRK", {mag_satz("PMGNTRK,4712.000,N,00830.000,E,100,M,100000.00,A,"),
                       mag_satz("PMGNTRK,4712.100,N,00830.100,E,110,M,100010.00,A,")});
    sim.setzen("WPL", {mag_satz("PMGNWPL,4712.345,N,00830.500,E,512,M,HOME,at the lake,c"),
                       mag_satz("PMGNWPL,4713.000,N,00831.000,E,520,M,HUT,on the hill,d")});
    sim.setzen("RTE", {mag_satz("PMGNRTE,1,1,c,01,HOME,c,HUT,d")});
    // The host's acknowledgements: the version reply's (0), the two track sentences' (1, 2),
    // the end line's (3), which the unit does not hear.
    MagellanSim::Fehler f;
    f.quittung_ueberhoert = 3;
    sim.fehler(f);
    auto datum = std::make_unique<DatumNachWiederholung>(sim);
    DatumNachWiederholung* frage = datum.get();
    std::unique_ptr<app::FinboxImpl> vorher = app::set_finbox_impl(std::move(datum));
    app::job_starten("T_L");
    const int gefragt = frage->gefragt;
    const bool angekommen = frage->angekommen;
    app::set_finbox_impl(std::move(vorher));
    EXPECT_EQ(gefragt, 1);
    EXPECT_TRUE(angekommen) << "the end line was not sent again while the question stood";
    EXPECT_EQ(draw::state().trackp_max, 1) << op2();

    app::headless_job_windows().op2_anz.clear();
    lesen();
    EXPECT_NE(op2(), app::res_txt(1110));
    ASSERT_EQ(model::state().wayp_max, 1) << op2();
    EXPECT_TRUE(wp("HOME"));
    EXPECT_TRUE(wp("HUT"));

    app::headless_job_windows().op2_anz.clear();
    app::job_starten("R_L");
    EXPECT_EQ(op2(), app::res_txt(2740, 1));
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].keys, "HOME$HUT$");

    for (int i = 0; i < 2; ++i) EXPECT_EQ(garmin_ident(0), "MERIDIAN GPS") << i;
    link_oeffnen(false);
}

// The end line answers a download request and the acknowledgement of a downloaded sentence
// only. An end line that comes before the unit's answer to the version question, to the
// handshake or to an uploaded sentence (a repeat of it that crossed the host's sentence on the
// line) answers none of them.
TEST_F(MagTrack, TheEndLineAnswersOnlyADownload) {
    {
        SCOPED_TRACE("the version question");
        MagellanSim sim;
        verbinden(sim);
        MagellanSim::Fehler f;
        f.ende_kreuzt = 1;
        sim.fehler(f);
        EXPECT_EQ(garmin_ident(0), "MERIDIAN GPS");
        link_oeffnen(false);
    }
    {
        SCOPED_TRACE("the handshake and the uploaded sentences");
        model::ModelState& m = model::state();
        for (int i = 0; i < 3; ++i) {
            model::wayp_io_rec r;
            r.name = "UP" + std::to_string(i);
            r.lat = s(47.1 + i * 0.01);
            r.lon = s(8.5);
            model::wayp_import(r, -1);
        }
        model::wayp_io_rec ende;
        model::wayp_import(ende, 3);
        ASSERT_EQ(m.wayp_max, 2);
        MagellanSim sim;
        sim.handshake(true);
        verbinden(sim);
        MagellanSim::Fehler f;
        f.ende_kreuzt = 100;
        sim.fehler(f);
        mag_w_schreiben(alle);
        EXPECT_EQ(op2(), app::res_txt(2980, "MERIDIAN GPS", 3));
        EXPECT_EQ(sim.gespeichert("WPL").size(), 3u);
        link_oeffnen(false);
    }
    {
        SCOPED_TRACE("a unit without a track log");
        MagellanSim sim;
        verbinden(sim);
        sim.setzen("TRK", {});
        mag_t_lesen();
        EXPECT_EQ(draw::state().trackp_max, -1);
        // Its end line is acknowledged as the end line.
        ASSERT_TRUE(sim.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
        const std::vector<std::string> e = sim.empfangen();
        EXPECT_EQ(e[e.size() - 2], mag_satz("PMGNCSM,3D"));
        link_oeffnen(false);
    }
}

// A sentence that came in before a transfer began (a waypoint the unit sent as the user's Stop
// reached it, left where nobody waited for it) answers none of that transfer, wherever it
// waits: in the receive buffer, among the sentences not yet matched, or still being assembled.
TEST_F(MagRouten, ASentenceReceivedBeforeATransferAnswersNoneOfIt) {
    const std::string alt = mag_satz("PMGNWPL,4000.000,N,00800.000,E,5,M,STALE,left over,c") + "\r\n";
    for (const char* wo : {"comm_puffer", "mag_eingang", "empfang"}) {
        SCOPED_TRACE(wo);
        MagellanSim sim;
        verbinden(sim);
        sim.setzen("WPL", {mag_satz("PMGNWPL,4712.345,N,00830.500,E,512,M,HOME,at the lake,c")});
        // The port is open from the transfer before.
        EXPECT_EQ(garmin_ident(0), "MERIDIAN GPS");
        GpsState& st = gps::state();
        const std::string w = wo;
        (w == "comm_puffer" ? st.comm_puffer : w == "mag_eingang" ? st.mag_eingang : st.empfang) = alt;
        mag_handon();
        const std::string erste = mag_comm("CMD,WAYPOINT", "WPL");
        EXPECT_EQ(erste, sim.gespeichert("WPL")[0]);
        mag_comm("CSM," + erste.substr(erste.size() - 2), "WPL");
        link_oeffnen(false);
    }
}
