// Sending routes to a simulated receiver over the pseudo-terminal (the second half of W_S)
// and reading them back (job R_L), with the merge of the route points into the list.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/jobs.h"
#include "app/link.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "gps/fields.h"
#include "gps/rte_transfer.h"
#include "gps/wpt_records.h"
#include "gps/wpt_transfer.h"
#include "gps_fixture.h"
#include "model/import.h"
#include "model/standins.h"

using namespace gps;
using testsupport::GarminPacket;
using testsupport::GarminSim;

namespace {

class Routen : public GpsFixture {
protected:
    Routen() {
        symbole_laden();
        app::AppState& a = app::state();
        a.profil = "Test";
        a.gps_zeichensatz = -4;
        a.gps_name_len = 10;
        a.gps_max_routen = 20;
        a.gps_wp_pro_route = 30;
        geo::reset_state();
        geo::posform_builtin_fill();
        EXPECT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        model::standin().form1.sort = 0;
        jobs_installieren();
        link_installieren();
    }
    ~Routen() override {
        app::set_link_oeffnen(nullptr);
        rte_lauf() = RteLauf{};
        geo::reset_state();
    }

    static model::wayp_rec wp(const std::string& name, int i) {
        model::wayp_rec w;
        w.name = name;
        w.comment = "C" + std::to_string(i);
        w.lat = 480000000 + i * 100000;
        w.lon = 110000000 + i * 70000;
        w.time = 1000 + i;
        w.symbol = 18;
        w.alt = static_cast<int16_t>(100 + i);
        return w;
    }
    void wegpunkt(const model::wayp_rec& w) {
        model::wayp_io_rec r;
        r.name = w.name;
        r.comment = w.comment;
        r.lat = w.lat;
        r.lon = w.lon;
        r.time = w.time;
        r.mode_symbol = w.symbol;
        r.alt = w.alt;
        model::wayp_import(r, -1);
    }
    static void route(const std::string& name, const std::string& keys, const std::string& instr) {
        model::route_rec r;
        r.name = name;
        r.name.resize(16, ' ');
        r.keys = keys;
        r.instr = instr;
        model::state().route.push_back(r);
        model::state().route_max = static_cast<int32_t>(model::state().route.size()) - 1;
    }
    // Five waypoints A .. E and the routes "TOUR" (A B C, legs "" "walk&B" "x") and
    // "BACK" (D E).
    void liste() {
        const char* namen[] = {"A", "B", "C", "D", "E"};
        for (int i = 0; i < 5; ++i) wegpunkt(wp(namen[i], i));
        route("TOUR", "A$B$C$", "$walk&B$x$");
        route("BACK", "D$E$", "$&A$");
    }
    static std::vector<int> ids(const std::vector<GarminPacket>& v, size_t ab = 0) {
        std::vector<int> out;
        for (size_t k = ab; k < v.size(); ++k) out.push_back(v[k].id);
        return out;
    }
    // The packets after the identification (Product_Rqst and its ACKs).
    static std::vector<GarminPacket> nach_ident(const std::vector<GarminPacket>& v) {
        size_t k = 0;
        while (k < v.size() && (v[k].id == 254 || v[k].id == 6)) ++k;
        return {v.begin() + static_cast<long>(k), v.end()};
    }
    static std::vector<GarminPacket> ohne_acks(const std::vector<GarminPacket>& v) {
        std::vector<GarminPacket> out;
        for (const GarminPacket& p : v)
            if (p.id != 6) out.push_back(p);
        return out;
    }
    const std::string& op2() const { return app::headless_job_windows().op2_anz; }

    WpAuswahl nur_routen{false, false, true, false, {}, 1};
};

std::string name16(const model::route_rec& r) {
    std::string n = r.name;
    while (!n.empty() && (n.back() == ' ' || n.back() == '\0')) n.pop_back();
    return n;
}

} // namespace

TEST(LinkKlasse, EndingsGiveTheClasses) {
    struct Fall {
        std::string instr;
        uint16_t klasse;
        std::string ident;
    };
    const Fall faelle[] = {
        {"road&B", 1, "road"}, {"&A", 0, ""},    {"x", 3, "x"},       {"", 3, ""},
        {"ab&C", 2, "ab"},     {"ab&D", 255, "ab"}, {"ab&E", 3, "ab&E"},
        // The last two characters are looked up anywhere in "&A&B&C&D".
        {"A&", 0, ""},         {"&B&", 2, "&"},
    };
    for (const Fall& f : faelle) {
        uint16_t k = 0;
        std::string id;
        link_klasse(f.instr, k, id);
        EXPECT_EQ(k, f.klasse) << f.instr;
        EXPECT_EQ(id, f.ident) << f.instr;
    }
    EXPECT_EQ(link_endung(0), "&A");
    EXPECT_EQ(link_endung(2), "&C");
    EXPECT_EQ(link_endung(3), "");
    EXPECT_EQ(link_endung(255), "&D");
}

TEST_F(Routen, TwoRoutesUnderA201WithLinksAndBackAgain) {
    liste();
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    G_R_Schreiben(nur_routen);
    EXPECT_EQ(op2(), app::res_txt(2810, 2));
    const std::vector<GarminPacket> p = ohne_acks(nach_ident(sim.empfangen()));
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].id, 27);
    EXPECT_EQ(p[0].data, testsupport::le16(10));
    EXPECT_EQ(ids(p, 1), (std::vector<int>{29, 30, 98, 30, 98, 30, 29, 30, 98, 30, 12}));
    // D202 headers: the name and a NUL.
    EXPECT_EQ(p[1].data, std::string("TOUR\0", 5));
    // The link to B carries "walk" with class 1; the link to E the empty ident with class 0.
    EXPECT_EQ(p[3].data.substr(0, 2), testsupport::le16(1));
    EXPECT_EQ(p[3].data.substr(2, 18), std::string(6, '\0') + std::string(12, '\xFF'));
    EXPECT_EQ(p[3].data.substr(20), std::string("walk\0", 5));
    EXPECT_EQ(p[5].data.substr(0, 2), testsupport::le16(3));
    EXPECT_EQ(p[5].data.substr(20), std::string("x\0", 2));
    EXPECT_EQ(p[9].data.substr(0, 2), testsupport::le16(0));
    EXPECT_EQ(p[9].data.substr(20), std::string("\0", 1));
    EXPECT_EQ(p[11].data, std::string("\x04\0", 2));
    // Every point is a full waypoint record of the route waypoint type.
    EXPECT_EQ(p[2].data, wpt_kodieren(model::state().wayp[0], 108, true));
    link_oeffnen(false);

    // Read back into an empty list: the same routes, points and legs.
    const std::vector<GarminPacket> gespeichert = sim.routen();
    EXPECT_EQ(gespeichert.size(), 10u);
    model::reset_state();
    model::reset_import_batch();
    gps::reset_state();
    G_R_Lesen();
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.route_max, 1);
    EXPECT_EQ(name16(m.route[0]), "TOUR");
    EXPECT_EQ(m.route[0].keys, "A$B$C$");
    EXPECT_EQ(m.route[0].instr, "$walk&B$x$");
    EXPECT_EQ(name16(m.route[1]), "BACK");
    EXPECT_EQ(m.route[1].keys, "D$E$");
    EXPECT_EQ(m.route[1].instr, "$&A$");
    ASSERT_EQ(m.wayp_max, 4);
    for (int i = 0; i < 5; ++i) {
        const model::wayp_rec e = wp(std::string(1, static_cast<char>('A' + i)), i);
        const int32_t k = model::wayp_suchen(e.name, "");
        ASSERT_GE(k, 0);
        const model::wayp_rec& w = m.wayp[static_cast<size_t>(k)];
        EXPECT_EQ(w.comment, e.comment);
        EXPECT_EQ(w.lat, e.lat);
        EXPECT_EQ(w.lon, e.lon);
        EXPECT_EQ(w.alt, e.alt);
        EXPECT_EQ(w.symbol, e.symbol);
    }
    EXPECT_EQ(op2(), app::res_txt(2740, 2));
}

TEST_F(Routen, A200NumbersRoutesAndMapsTheLimitToTheActiveRoute) {
    const char* namen[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i) wegpunkt(wp(namen[i], i));
    route("NINECHARS", "A$B$C$", "$$$");
    route("R2", "D$E$", "$$");
    route("R3", "F$", "$");
    GarminSim sim(testsupport::gps_150());
    verbinden(sim);
    WpAuswahl wahl = nur_routen;
    wahl.gar_v = 19;
    G_R_Schreiben(wahl);
    EXPECT_EQ(op2(), app::res_txt(2810, 3));
    const std::vector<GarminPacket> p = ohne_acks(nach_ident(sim.empfangen()));
    ASSERT_GE(p.size(), 9u);
    EXPECT_EQ(p[0].id, 35); // Records under L002
    EXPECT_EQ(p[0].data, testsupport::le16(1 + 3 + 1 + 2 + 1 + 1));
    EXPECT_EQ(ids(p, 1), (std::vector<int>{37, 39, 39, 39, 37, 39, 39, 37, 39, 12}));
    EXPECT_EQ(p[1].data, std::string("\x13NINECHARS\0", 11) + std::string(10, ' '));
    EXPECT_EQ(static_cast<uint8_t>(p[5].data[0]), 0);
    EXPECT_EQ(static_cast<uint8_t>(p[8].data[0]), 21);
    EXPECT_EQ(p[10].data, std::string("\x08\0", 2)); // Transfer_Rte under A011
    link_oeffnen(false);

    // Read back: route 0 (the active route) comes last; D201 names come back.
    model::reset_state();
    model::reset_import_batch();
    gps::reset_state();
    G_R_Lesen();
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.route_max, 2);
    EXPECT_EQ(name16(m.route[0]), "NINECHARS");
    EXPECT_EQ(name16(m.route[1]), "R3");
    EXPECT_EQ(name16(m.route[2]), "R2");
    EXPECT_EQ(m.route[2].keys, "D$E$");
    EXPECT_EQ(m.route[2].instr, ""); // no link records under A200
}

TEST_F(Routen, ChecksBeforeSending) {
    liste();
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    // Routes not chosen: nothing at all, not even the identification.
    G_R_Schreiben(WpAuswahl{true, false, false, false, {}, 1});
    EXPECT_TRUE(sim.empfangen().empty());

    // A point whose key differs from the waypoint's only in letter case.
    model::state().route[1].keys = "D$e$";
    boxes_->answer(platform::vbOK);
    G_R_Schreiben(nur_routen);
    ASSERT_FALSE(boxes_->asked.empty());
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(2770, "e", "2"));
    EXPECT_TRUE(ids(nach_ident(sim.empfangen())).empty() ||
                ids(ohne_acks(nach_ident(sim.empfangen()))).empty());
    model::state().route[1].keys = "D$E$";

    // Too many points per route: Cancel sends nothing; OK is not asked again in this run.
    app::state().gps_wp_pro_route = 2;
    boxes_->answer(platform::vbCancel);
    const size_t vorher = sim.empfangen().size();
    G_R_Schreiben(nur_routen);
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(2750, "3", "GPS") + "\r\n" + app::res_txt(2760));
    for (size_t k = vorher; k < sim.empfangen().size(); ++k) EXPECT_NE(sim.empfangen()[k].id, 27);
    boxes_->answer(platform::vbOK);
    G_R_Schreiben(nur_routen);
    EXPECT_EQ(op2(), app::res_txt(2810, 2));
    const size_t gefragt = boxes_->asked.size();
    G_R_Schreiben(nur_routen);
    EXPECT_EQ(boxes_->asked.size(), gefragt);

    // Only the routes chosen in the list; a chosen route without points sends no header.
    route("EMPTY", "", "");
    WpAuswahl wahl = nur_routen;
    wahl.ausw_rm = true;
    wahl.routen_m = {false, true, true};
    const size_t ab = sim.empfangen().size();
    G_R_Schreiben(wahl);
    const std::vector<GarminPacket> alle = sim.empfangen();
    const std::vector<GarminPacket> p = ohne_acks(nach_ident({alle.begin() + static_cast<long>(ab), alle.end()}));
    EXPECT_EQ(ids(p), (std::vector<int>{27, 29, 30, 98, 30, 12}));
    EXPECT_EQ(op2(), app::res_txt(2810, 2));
}

TEST_F(Routen, ALostLastPacketIsNoSuccess) {
    liste();
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    // The identification takes three packets (request and two ACKs), then Records and ten
    // route packets: the last one gets no answer.
    testsupport::GarminSim::Fehler f;
    f.stumm_ab = 3 + 1 + 9;
    sim.fehler(f);
    boxes_->answer(platform::vbNo); // no repeats after the time-out
    boxes_->answer(platform::vbNo);
    G_R_Schreiben(nur_routen);
    EXPECT_EQ(op2(), app::res_txt(2730));
}

TEST_F(Routen, AReceiverWithoutRoutes) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    G_R_Lesen();
    EXPECT_EQ(op2(), app::res_txt(2670, "GPS"));
    const std::vector<GarminPacket> p = ohne_acks(nach_ident(sim.empfangen()));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].id, 10);
    EXPECT_EQ(model::state().route_max, -1);
}

TEST_F(Routen, ReceivedPointsMergeWithTheList) {
    // The list: A at its place, B elsewhere, a waypoint at the place the receiver gives B,
    // and @-tagged T elsewhere.
    wegpunkt(wp("A", 0));
    model::wayp_rec b = wp("B", 1);
    b.lat += 5000000;
    wegpunkt(b);
    model::wayp_rec dort = wp("HERE", 1);
    wegpunkt(dort);
    model::wayp_rec t = wp("T", 3);
    t.comment = "@ABCold";
    t.lat += 5000000;
    wegpunkt(t);
    const int32_t vorher = model::state().wayp_max;

    model::wayp_rec a_neu = wp("A", 0);
    a_neu.lat += 300; // only the lowest bits differ
    model::wayp_rec t_neu = wp("T", 3);
    t_neu.comment = "@ABCnew";
    t_neu.symbol = 8;
    std::vector<GarminPacket> rte = {
        {29, std::string("MIX\0", 4)},
        {30, wpt_kodieren(a_neu, 108, true)},
        {98, std::string(2, '\x03') + std::string(18, '\0') + std::string(1, '\0')},
        {30, wpt_kodieren(wp("B", 1), 108, true)},
        {98, std::string(1, '\x03') + std::string(19, '\0') + std::string(1, '\0')},
        {30, wpt_kodieren(t_neu, 108, true)},
        {98, std::string(1, '\x00') + std::string(19, '\0') + std::string("  road  \0", 9)},
        {30, wpt_kodieren(wp("NEW", 5), 108, true)},
        {29, std::string("SECOND\0", 7)},
        {30, wpt_kodieren(wp("NEW", 5), 108, true)},
    };
    rte[2].data[1] = 0;
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.routen_setzen(rte);
    G_R_Lesen();
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.route_max, 1);
    EXPECT_EQ(m.route[0].keys, "A$HERE$T@ABC$NEW$");
    EXPECT_EQ(m.route[0].instr, "$$$road&A$");
    EXPECT_EQ(m.route[1].keys, "NEW$");
    // Only NEW was added, once.
    EXPECT_EQ(m.wayp_max, vorher + 1);
    const model::wayp_rec& tw = m.wayp[static_cast<size_t>(model::wayp_suchen("T", "@ABC"))];
    EXPECT_EQ(tw.lat, t_neu.lat);
    EXPECT_EQ(tw.comment, "@ABCnew");
    EXPECT_EQ(tw.symbol, 8);
    const model::wayp_rec& bw = m.wayp[static_cast<size_t>(model::wayp_suchen("B", ""))];
    EXPECT_EQ(bw.lat, b.lat); // B stays where the list has it
}

TEST_F(Routen, AbortDuringReceptionKeepsWhatCame) {
    std::vector<GarminPacket> rte;
    for (int r = 0; r < 30; ++r) {
        rte.push_back({29, "R" + std::to_string(r) + std::string(1, '\0')});
        for (int i = 0; i < 3; ++i) {
            rte.push_back({30, wpt_kodieren(wp("P" + std::to_string(r * 3 + i), r * 3 + i), 108, true)});
            if (i < 2) rte.push_back({98, std::string(1, '\x03') + std::string(20, '\0')});
        }
    }
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.routen_setzen(rte);
    QTimer klick;
    QObject::connect(&klick, &QTimer::timeout, [&] {
        if (sim.empfangen().size() >= 40) app::jobs().job_abbruch = 1;
    });
    klick.start(1);
    boxes_->answer(platform::vbOK);
    G_R_Lesen();
    EXPECT_EQ(op2(), app::res_txt(2730));
    // The abort stops the receiver with Command_Data Abort_Transfer.
    const std::vector<GarminPacket> p = sim.empfangen();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), (GarminPacket{10, std::string(2, '\0')}));
    EXPECT_EQ(sim.abbrueche(), 1);
    EXPECT_GT(model::state().route_max, 0);
    EXPECT_LT(model::state().route_max, 29);
}

// A receiver that breaks off after 15 of its 40 route records: the routes they give are
// kept, and the status says the transfer was not complete and how many came, in the chosen
// language (one record said as one); the next read of the receiver brings all routes.
TEST_F(Routen, ACutOffDownloadKeepsTheRoutesThatCameAndSaysHowMany) {
    // Routes of a header, three points and their two links, six records each: the seventh
    // route ends after its second point, at 40 records.
    std::vector<GarminPacket> rte;
    for (int r = 0; rte.size() < 40; ++r) {
        rte.push_back({29, "R" + std::to_string(r) + std::string(1, '\0')});
        for (int i = 0; i < 3 && rte.size() < 40; ++i) {
            rte.push_back({30, wpt_kodieren(wp("P" + std::to_string(r * 3 + i), r * 3 + i), 108, true)});
            if (i < 2 && rte.size() < 40) rte.push_back({98, std::string(1, '\x03') + std::string(20, '\0')});
        }
    }
    ASSERT_EQ(rte.size(), 40u);
    struct Fall {
        int16_t sprache;
        int gekommen;
        int32_t routen;
        const char* grund;
        const char* zweite;
    };
    const Fall faelle[] = {
        {0, 15, 3, "The transfer was not complete.",
         "The routes are incomplete: what the 15 records received up to then hold is kept."},
        {1, 15, 3, "Die \xDC" "bertragung war nicht vollst\xE4ndig.",
         "Die Routen sind unvollst\xE4ndig: was die 15 bis dahin empfangenen Datens\xE4tze enthalten, bleibt erhalten."},
        {0, 1, 0, "The transfer was not complete.",
         "The routes are incomplete: what the one record received up to then holds is kept."},
        {1, 1, 0, "Die \xDC" "bertragung war nicht vollst\xE4ndig.",
         "Die Routen sind unvollst\xE4ndig: was der eine bis dahin empfangene Datensatz enth\xE4lt, bleibt erhalten."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.sprache) + " / " + std::to_string(f.gekommen));
        app::state().sprache = f.sprache;
        model::reset_state();
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        sim.routen_setzen(rte);
        GarminSim::Fehler fe;
        fe.abbruch_nach = f.gekommen;
        sim.fehler(fe);
        boxes_->answer(platform::vbNo); // do not ask the receiver again
        boxes_->answer(platform::vbOK); // the transfer was not complete
        G_R_Lesen();
        ASSERT_EQ(boxes_->asked.size(), 2u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1530, "GPS"));
        EXPECT_EQ(boxes_->asked[1].text, f.grund);
        boxes_->asked.clear();
        // Of 15 records the routes R0 and R1 and the first point of R2; a header alone is no
        // route.
        const model::ModelState& m = model::state();
        ASSERT_EQ(m.route_max, f.routen - 1);
        if (f.routen == 3) {
            EXPECT_EQ(m.route[2].keys, "P6$");
        }
        const app::HeadlessJobWindows& w = app::headless_job_windows();
        EXPECT_EQ(w.op2_anz, f.grund);
        EXPECT_EQ(w.op2_anz2, f.zweite);
        EXPECT_GT(w.op2_faktor, 1.0f);

        // The next command: the receiver answers and sends all; the routes that came before
        // are there twice now, which the check of the routes says.
        app::headless_job_windows().op2_anz2.clear();
        if (f.routen > 0) boxes_->answer(platform::vbOK);
        G_R_Lesen();
        ASSERT_EQ(boxes_->asked.size(), f.routen > 0 ? 1u : 0u);
        if (f.routen > 0) {
            EXPECT_EQ(boxes_->asked[0].text.rfind(app::res_txt(1760), 0), 0u);
        }
        boxes_->asked.clear();
        EXPECT_EQ(w.op2_anz, app::res_txt(2740, 7));
        EXPECT_EQ(w.op2_anz2, "");
        EXPECT_EQ(model::state().route_max, f.routen - 1 + 7);
        EXPECT_TRUE(sim.abschluss_quittiert(2));
        link_oeffnen(false);
    }
    app::state().sprache = 0;
}

// While the route records come, the status counts them, the one just received included: 1
// for the first and 6 after the last of 6.
TEST_F(Routen, TheStatusCountsTheRecordsAsTheyCome) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.routen_setzen({{29, std::string("A\0", 2)},
                       {30, wpt_kodieren(wp("P1", 1), 108, true)},
                       {98, std::string(1, '\x03') + std::string(20, '\0')},
                       {30, wpt_kodieren(wp("P2", 2), 108, true)},
                       {29, std::string("B\0", 2)},
                       {30, wpt_kodieren(wp("P3", 3), 108, true)}});
    AnzeigeVerlauf w;
    G_R_Lesen();
    ASSERT_EQ(model::state().route_max, 1);
    EXPECT_EQ(w.mit_text(2660, "eTrex Legend "), empfang_zaehlt(2660, "eTrex Legend ", "Route", 6));
}

namespace {

struct Familie {
    const char* name;
    testsupport::GarminModell modell;
};

} // namespace

TEST_F(Routen, WaypointsAndRoutesSentTogetherAreKeptByEveryFamilyAndReadBackInOneJob) {
    // The protocol table the program ships, for the receiver that reports none, and the
    // small symbol set it uses.
    daten_kopieren({"Garmin.ini", "SYMBOL_2.INI"});
    const Familie familien[] = {{"D103", testsupport::gps_12()},
                                {"D108", testsupport::etrex_legend()},
                                {"D109", testsupport::gpsmap_76()},
                                {"D110", testsupport::gpsmap_60csx()}};
    const app::PauseFn pause = app::set_job_pause([](int) {});
    for (const Familie& fam : familien) {
        model::reset_state();
        model::reset_import_batch();
        gps::reset_state();
        app::state().gps_symbolsatz = 2;
        app::state().gps_max_wp = 1000;
        liste();
        for (model::wayp_rec& w : model::state().wayp) w.symbol = 1;
        GarminSim sim(fam.modell);
        verbinden(sim);
        WpAuswahl wahl{true, false, true, false, {}, 1};
        jobs_installieren([&] { return wahl; });
        app::job_starten("W_S");
        EXPECT_EQ(op2(), app::res_txt(2980, "GPS", 5)) << fam.name;
        EXPECT_EQ(app::headless_job_windows().op2_anz2, app::res_txt(2810, 2)) << fam.name;
        // Two transfers, each ended with the command it carried: waypoints, then routes.
        const std::vector<GarminSim::Abschluss> ab = sim.abschluesse();
        ASSERT_EQ(ab.size(), 2u) << fam.name;
        EXPECT_EQ(ab[0].befehl, 7) << fam.name;
        EXPECT_EQ(ab[1].befehl, 4) << fam.name;
        for (const GarminSim::Abschluss& a : ab) EXPECT_EQ(a.records, a.pakete) << fam.name;
        EXPECT_EQ(sim.wegpunkte().size(), 5u) << fam.name;
        EXPECT_FALSE(sim.routen().empty()) << fam.name;

        // Read back into an empty list: the waypoints, and the routes in the same job after
        // the question; the second transfer is answered because the first one's end was
        // acknowledged.
        model::reset_state();
        model::reset_import_batch();
        gps::reset_state();
        boxes_->answer(platform::vbYes); // read the routes as well
        app::job_starten("W_L");
        EXPECT_TRUE(sim.abschluss_quittiert(2)) << fam.name;
        const model::ModelState& m = model::state();
        ASSERT_EQ(m.wayp_max, 4) << fam.name;
        for (int i = 0; i < 5; ++i) {
            const model::wayp_rec e = wp(std::string(1, static_cast<char>('A' + i)), i);
            const int32_t k = model::wayp_suchen(e.name, "");
            ASSERT_GE(k, 0) << fam.name << " " << e.name;
            EXPECT_EQ(m.wayp[static_cast<size_t>(k)].lat, e.lat) << fam.name;
            EXPECT_EQ(m.wayp[static_cast<size_t>(k)].lon, e.lon) << fam.name;
        }
        ASSERT_EQ(m.route_max, 1) << fam.name << " " << op2();
        EXPECT_EQ(m.route[0].keys, "A$B$C$") << fam.name;
        EXPECT_EQ(m.route[1].keys, "D$E$") << fam.name;
        link_oeffnen(false);
    }
    app::set_job_pause(pause);
    app::register_job("W_S", nullptr);
}
