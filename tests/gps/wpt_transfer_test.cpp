// Reading waypoints from a simulated receiver over the pseudo-terminal (job W_L) and sending
// them to it (job W_S), and the same with receiver drives and phone folders.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

#include "app/jobs.h"
#include "app/link.h"
#include "draw/trackpoints.h"
#include "gps/fields.h"
#include "gps/selmagfile.h"
#include "gps/wpt_records.h"
#include "gps/rte_transfer.h"
#include "gps/wpt_transfer.h"
#include "gps_fixture.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/standins.h"
#include "model/list_rows.h"
#include "usb_sim.h"

using namespace gps;
using testsupport::GarminPacket;
using testsupport::GarminSim;

namespace {

class Download : public GpsFixture {
protected:
    Download() {
        symbole_laden();
        app::state().profil = "Test";
        app::state().gps_zeichensatz = -4; // names pass unchanged
        app::state().gps_name_len = 10;
        geo::reset_state();
        geo::posform_builtin_fill();
        EXPECT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        model::standin().form1.sort = 0;
        jobs_installieren();
        link_installieren(); // the jobs close the link after them, as in the program
    }
    ~Download() override {
        app::set_link_oeffnen(nullptr);
        wpt_nachbarn() = WptNachbarn{};
        geo::reset_state();
    }

    static model::wayp_rec wp(int i) {
        model::wayp_rec w;
        char name[16];
        std::snprintf(name, sizeof name, "W%04d", i);
        w.name = name;
        w.comment = "NR " + std::to_string(i);
        w.lat = 500000000 + i * 1000;
        w.lon = -100000000 - i * 777;
        w.time = 100000 + i;
        w.prox = static_cast<int16_t>(i % 5);
        w.symbol = i % 2 ? 18 : 150;
        w.mode = static_cast<int16_t>(i % 3);
        w.alt = static_cast<int16_t>(i - 300);
        return w;
    }
    // The receiver's waypoints in its record type.
    static std::vector<std::string> records(int n, int16_t dtype) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(wpt_kodieren(wp(i), dtype, false));
        return out;
    }
    // Reads the waypoints; the offer to read the routes too that follows a Garmin download
    // is declined (the route tests take it).
    void lesen() {
        const auto vorher = boxes_->on_unexpected;
        const std::string frage = app::res_txt(2910);
        boxes_->on_unexpected = [vorher, frage](const std::string& t) {
            if (t != frage && vorher) vorher(t);
        };
        app::job_starten("W_L");
        boxes_->on_unexpected = vorher;
        auto& a = boxes_->asked;
        a.erase(std::remove_if(a.begin(), a.end(), [&frage](const auto& q) { return q.text == frage; }), a.end());
    }
    const std::string& op2() const { return app::headless_job_windows().op2_anz; }
};

// Every field the record type holds came over.
void vergleichen(int16_t dtype, int n, bool alt, bool mode, bool zeit, bool prox) {
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, n - 1);
    for (int i = 0; i < n; ++i) {
        const model::wayp_rec e = [&] {
            model::wayp_rec w;
            char name[16];
            std::snprintf(name, sizeof name, "W%04d", i);
            w.name = name;
            return w;
        }();
        const int32_t k = model::wayp_suchen(e.name, "");
        ASSERT_GE(k, 0) << e.name;
        const model::wayp_rec& w = m.wayp[static_cast<size_t>(k)];
        EXPECT_EQ(w.comment, "NR " + std::to_string(i)) << dtype;
        EXPECT_EQ(w.lat, 500000000 + i * 1000) << dtype;
        EXPECT_EQ(w.lon, -100000000 - i * 777) << dtype;
        EXPECT_EQ(w.symbol, dtype >= 150 ? 0 : (i % 2 ? 18 : 150)) << dtype << " " << i;
        if (mode) {
            EXPECT_EQ(w.mode, i % 3) << dtype << " " << i;
        }
        if (alt) {
            EXPECT_EQ(w.alt, i - 300) << dtype;
        }
        if (zeit) {
            EXPECT_EQ(w.time, 100000 + i) << dtype;
        }
        EXPECT_EQ(w.prox, prox ? i % 5 : 0) << dtype << " " << i;
        if (::testing::Test::HasFailure()) return;
    }
}

} // namespace

TEST_F(Download, AThousandD108WaypointsWithProgress) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.wegpunkte_setzen(records(1000, 108));
    // The progress circle grows while the waypoints come.
    size_t sektoren = 0;
    QTimer blick;
    QObject::connect(&blick, &QTimer::timeout,
                     [&] { sektoren = std::max(sektoren, app::headless_job_windows().sektoren.size()); });
    blick.start(1);
    lesen();
    vergleichen(108, 1000, true, true, false, true);
    EXPECT_TRUE(model::state().wayp_geaendert);
    EXPECT_GT(sektoren, 0u);
    // No proximity request without A400; Records, 1000 waypoints and the closing Xfer_Cmplt
    // acknowledged.
    const auto p = sim.empfangen();
    int acks = 0;
    for (const GarminPacket& q : p) {
        if (q.id == 6) ++acks;
        EXPECT_FALSE(q.id == 10 && q.data[0] == 3);
    }
    EXPECT_EQ(acks, 2 + 1002); // identification (255, 253), then Records, every waypoint, Xfer_Cmplt
    EXPECT_TRUE(boxes_->asked.empty()) << boxes_->asked[0].text;
}

TEST_F(Download, AThousandD110WaypointsAndTheirProximities) {
    GarminSim sim(testsupport::gpsmap_60csx());
    verbinden(sim);
    std::vector<std::string> prx;
    model::wayp_rec a = wp(7), b = wp(7), c = wp(500);
    a.prox = 5;
    b.prox = 9; // a second record of the same name: the first wins
    c.prox = 12;
    prx = {wpt_kodieren(a, 110, false), wpt_kodieren(b, 110, false), wpt_kodieren(c, 110, false)};
    model::wayp_rec fremd = wp(5000);
    fremd.prox = 3;
    prx.push_back(wpt_kodieren(fremd, 110, false)); // no such waypoint: never imported
    sim.wegpunkte_setzen(records(1000, 110), prx);
    boxes_->answer(platform::vbYes);
    lesen();
    const model::ModelState& m = model::state();
    EXPECT_EQ(m.wayp[static_cast<size_t>(model::wayp_suchen("W0007", ""))].prox, 5);
    EXPECT_EQ(m.wayp[static_cast<size_t>(model::wayp_suchen("W0500", ""))].prox, 12);
    EXPECT_EQ(m.wayp[static_cast<size_t>(model::wayp_suchen("W0008", ""))].prox, 3); // its own record's
    // The rest as the records hold them.
    for (const char* n : {"W0007", "W0500"}) model::state().wayp[static_cast<size_t>(model::wayp_suchen(n, ""))].prox = static_cast<int16_t>(std::atoi(n + 1) % 5);
    vergleichen(110, 1000, true, true, true, true);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(2900, 4));
}

TEST_F(Download, AThousandD150WaypointsFromAnL002Receiver) {
    GarminSim sim(testsupport::gps_150());
    verbinden(sim);
    std::vector<std::string> prx;
    model::wayp_rec a = wp(3);
    a.prox = 4;
    prx.push_back(wpt_kodieren(a, 450, false));
    sim.wegpunkte_setzen(records(1000, 150), prx);
    boxes_->answer(platform::vbNo); // keep the waypoints' own radii
    lesen();
    vergleichen(150, 1000, false, false, false, false);
    EXPECT_EQ(model::state().wayp[static_cast<size_t>(model::wayp_suchen("W0003", ""))].prox, 0);
    // Command_Data and the transfer command in the receiver's numbering.
    const auto p = sim.empfangen();
    bool cmd = false;
    for (const GarminPacket& q : p) cmd = cmd || q == GarminPacket{11, std::string{21, 0}};
    EXPECT_TRUE(cmd);
}

TEST_F(Download, AReceiverWithoutWaypoints) {
    GarminSim sim(testsupport::gpsmap_60csx());
    verbinden(sim);
    lesen();
    EXPECT_EQ(op2(), app::res_txt(2670, "GPS"));
    EXPECT_EQ(model::state().wayp_max, -1);
    EXPECT_FALSE(model::state().wayp_geaendert);
    const auto p = sim.empfangen();
    for (const GarminPacket& q : p) EXPECT_FALSE(q.id == 10 && q.data[0] == 3); // no proximity request
    // The receiver's Xfer_Cmplt that follows the count of 0 is acknowledged too.
    EXPECT_TRUE(sim.abschluss_quittiert(2));
    EXPECT_EQ(sim.empfangen().back(), (GarminPacket{6, testsupport::le16(12)}));
}

TEST_F(Download, TheNextJobIsAnsweredAfterADownload) {
    // A receiver waits for the ACK of the Xfer_Cmplt that ends a download before it takes
    // another command: the routes read after the waypoints must still come.
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.wegpunkte_setzen(records(3, 108));
    sim.routen_setzen({{29, std::string("R\0", 2)}, {30, records(1, 108)[0]}});
    lesen();
    ASSERT_EQ(model::state().wayp_max, 2);
    EXPECT_TRUE(sim.abschluss_quittiert(2));
    G_R_Lesen();
    EXPECT_EQ(op2(), app::res_txt(2740, 1));
    EXPECT_TRUE(sim.abschluss_quittiert(2));
}

TEST_F(Download, AbortAfterSomeWaypointsImportsThose) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.wegpunkte_setzen(records(200, 108));
    // The abort button, clicked while the receiver sends.
    QTimer klick;
    QObject::connect(&klick, &QTimer::timeout, [&] {
        int acks = 0;
        for (const GarminPacket& q : sim.empfangen()) acks += q.id == 6;
        if (acks >= 2 + 6) app::jobs().job_abbruch = 1;
    });
    klick.start(1);
    boxes_->answer(platform::vbOK); // text 2730
    lesen();
    const int32_t n = model::state().wayp_max + 1;
    EXPECT_GE(n, 5);
    EXPECT_LT(n, 200);
    EXPECT_EQ(op2().substr(0, app::res_txt(2730).size()) == app::res_txt(2730) ||
                  op2().find(app::res_txt(2000).substr(0, 5)) != std::string::npos,
              true);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(2730));
    EXPECT_EQ(app::headless_job_windows().op2_anz2, app::res_txt(10221, n));
    // The transfer was stopped with Command_Data Abort_Transfer, which the receiver took.
    bool ende = false;
    for (const GarminPacket& q : sim.empfangen()) {
        ende = ende || q == GarminPacket{10, std::string(2, '\0')};
        EXPECT_NE(q.id, 12);
    }
    EXPECT_TRUE(ende);
    EXPECT_EQ(sim.abbrueche(), 1);
}

// A receiver that falls silent in the middle: the waypoints that came are kept and counted
// below the status that says it stopped answering; silent before the first waypoint, it
// leaves the list as it was, unchanged also for the save question.
TEST_F(Download, SilenceInTheMiddleKeepsWhatCame) {
    struct Fall {
        int stumm_ab;
        int32_t gekommen;
    };
    // The identification (3 packets), the command, then the acknowledgements (the first
    // acknowledges the count): five answered, or none.
    for (const Fall& f : {Fall{4 + 5, 5}, Fall{4, 0}}) {
        SCOPED_TRACE(f.gekommen);
        model::reset_state();
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        sim.wegpunkte_setzen(records(20, 108));
        GarminSim::Fehler fe;
        fe.stumm_ab = f.stumm_ab;
        sim.fehler(fe);
        boxes_->answer(platform::vbNo); // do not ask the receiver again
        lesen();
        EXPECT_EQ(op2(), app::res_txt(2680));
        EXPECT_EQ(model::state().wayp_max, f.gekommen - 1);
        EXPECT_EQ(model::state().wayp_geaendert, f.gekommen > 0);
        EXPECT_EQ(app::headless_job_windows().op2_anz2, f.gekommen > 0 ? app::res_txt(10221, f.gekommen) : "");
    }
}

// A receiver that breaks off after 15 of 40 waypoints: the 15 are kept and the status says
// why and how many, in the chosen language (one waypoint said as one); the next read of the
// receiver brings all of them.
TEST_F(Download, ACutOffDownloadKeepsWhatCameAndSaysHowMany) {
    struct Fall {
        int16_t sprache;
        int gekommen;
        const char* grund;
        const char* zweite;
    };
    const Fall faelle[] = {
        {0, 15, "The receiver stopped answering.",
         "The waypoints are incomplete: the 15 waypoints received up to then are kept."},
        {1, 15, "Der Empf\xE4nger antwortet nicht mehr.",
         "Die Waypoints sind unvollst\xE4ndig: die 15 bis dahin empfangenen Waypoints bleiben erhalten."},
        {0, 1, "The receiver stopped answering.",
         "The waypoints are incomplete: the one waypoint received up to then is kept."},
        {1, 1, "Der Empf\xE4nger antwortet nicht mehr.",
         "Die Waypoints sind unvollst\xE4ndig: der eine bis dahin empfangene Waypoint bleibt erhalten."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.sprache) + " / " + std::to_string(f.gekommen));
        app::state().sprache = f.sprache;
        model::reset_state();
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        sim.wegpunkte_setzen(records(40, 108));
        GarminSim::Fehler fe;
        fe.abbruch_nach = f.gekommen;
        sim.fehler(fe);
        boxes_->answer(platform::vbNo); // do not ask the receiver again
        lesen();
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1530, "GPS"));
        boxes_->asked.clear();
        vergleichen(108, f.gekommen, true, true, false, true);
        EXPECT_TRUE(model::state().wayp_geaendert);
        const app::HeadlessJobWindows& w = app::headless_job_windows();
        EXPECT_EQ(w.op2_anz, f.grund);
        EXPECT_EQ(w.op2_anz2, f.zweite);
        EXPECT_GT(w.op2_faktor, 1.0f);

        // The next command: the receiver answers and sends all.
        lesen();
        EXPECT_TRUE(boxes_->asked.empty());
        vergleichen(108, 40, true, true, false, true);
        EXPECT_EQ(w.op2_anz2, "");
        EXPECT_TRUE(sim.abschluss_quittiert(2));
    }
    app::state().sprache = 0;
}

// The proximity waypoints broken off after 15 of 40: every waypoint is kept, the question
// counts the proximity waypoints that came, and the status says they are incomplete.
TEST_F(Download, CutOffProximityWaypointsAreCountedInTheQuestion) {
    GarminSim sim(testsupport::gpsmap_60csx());
    verbinden(sim);
    std::vector<std::string> prx;
    for (int i = 0; i < 40; ++i) {
        model::wayp_rec p = wp(i);
        p.prox = 7; // none of the waypoints' own
        prx.push_back(wpt_kodieren(p, 110, false));
    }
    sim.wegpunkte_setzen(records(50, 110), prx);
    // The waypoints come whole; the proximity waypoints after them break off.
    GarminSim::Fehler fe;
    fe.abbruch_nach = 15;
    fe.abbruch_spaeter = 1;
    sim.fehler(fe);
    AnzeigeVerlauf w;
    boxes_->answer(platform::vbNo); // do not ask the receiver again
    boxes_->answer(platform::vbYes); // take the distances over
    lesen();
    ASSERT_EQ(boxes_->asked.size(), 2u);
    EXPECT_EQ(boxes_->asked[1].text, app::res_txt(2900, 15));
    EXPECT_EQ(model::state().wayp_max, 49);
    EXPECT_EQ(model::state().wayp[static_cast<size_t>(model::wayp_suchen("W0014", ""))].prox, 7);
    EXPECT_EQ(model::state().wayp[static_cast<size_t>(model::wayp_suchen("W0015", ""))].prox, 0); // its own
    EXPECT_EQ(w.op2_anz, app::res_txt(2680));
    EXPECT_EQ(w.op2_anz2, app::res_txt(10225, 15));
}

// While the waypoints come, the status counts them, the one just received included: 1 for
// the first and 6 after the last of 6.
TEST_F(Download, TheStatusCountsTheWaypointsAsTheyCome) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.wegpunkte_setzen(records(6, 108));
    AnzeigeVerlauf w;
    lesen();
    ASSERT_EQ(model::state().wayp_max, 5);
    EXPECT_EQ(w.mit_text(2840, "eTrex Legend "), empfang_zaehlt(2840, "eTrex Legend ", "0", 6));
}

TEST_F(Download, NoReceiverSaysSo) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    GarminSim::Fehler f;
    f.stumm_ab = 0;
    sim.fehler(f);
    lesen();
    EXPECT_EQ(op2(), app::res_txt(1110));
}

TEST_F(Download, NewRowsAreMarkedInAListThatHadWaypoints) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.wegpunkte_setzen(records(3, 108));
    model::wayp_io_rec r;
    r.name = "OLD";
    r.lat = 1;
    r.lon = 2;
    model::wayp_import(r, -1);
    model::wayp_import(r, 3);
    lesen();
    ASSERT_EQ(model::state().wayp_max, 3);
    int marked = 0;
    for (int32_t i = 0; i <= 3; ++i) marked += model::wp_lv_selected(i);
    EXPECT_EQ(marked, 3);
}

TEST_F(Download, AMassStorageReceiverIsReadThroughItsGpxFiles) {
    app::state().gps_port = 100;
    const std::string root = dir_.path() + "/E";
    platform::set_removable_drives(std::vector<std::string>{root});
    dir_.write("E/Garmin/GarminDevice.xml",
               "<Device><MassStorageMode><DataType><Name>UserDataSync</Name><File><Location><Path>Garmin/GPX</Path>"
               "<FileExtension>gpx</FileExtension></Location><TransferDirection>InputOutput</TransferDirection>"
               "</File></DataType></MassStorageMode></Device>");
    auto gpx = [](const char* name, const char* lat) {
        return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"unit\" "
                           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<wpt lat=\"") +
               lat + "\" lon=\"8.5\"><name>" + name + "</name></wpt>\n</gpx>\n";
    };
    dir_.write("E/Garmin/GPX/a.gpx", gpx("ONE", "47.1"));
    dir_.write("E/Garmin/GPX/b.GPX", gpx("TWO", "47.2"));
    dir_.write("E/Garmin/GPX/notes.txt", "x");
    lesen();
    ASSERT_EQ(model::state().wayp_max, 1);
    EXPECT_GE(model::wayp_suchen("ONE", ""), 0);
    EXPECT_GE(model::wayp_suchen("TWO", ""), 0);
    EXPECT_EQ(op2(), app::res_txt(2530, " 2", "0"));
}

// A unit folder copied to a medium that tells letter cases apart: the description names the
// extension "GPX", the unit's file is Current.gpx. The file is found as the description is.
TEST_F(Download, TheUnitsFileIsFoundWhateverTheCaseOfItsExtension) {
    app::state().gps_port = 100;
    platform::set_removable_drives(std::vector<std::string>{dir_.path() + "/E"});
    dir_.write("E/Garmin/GarminDevice.xml",
               "<Device><MassStorageMode><DataType><Name>GPSData</Name><File><Location><Path>Garmin/GPX</Path>"
               "<BaseName>Current</BaseName><FileExtension>GPX</FileExtension></Location>"
               "<TransferDirection>OutputFromUnit</TransferDirection></File></DataType></MassStorageMode></Device>");
    dir_.write("E/Garmin/GPX/Current.gpx",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"unit\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<wpt lat=\"47.1\" lon=\"8.5\"><name>ONE</name></wpt>\n"
               "<wpt lat=\"47.2\" lon=\"8.5\"><name>TWO</name></wpt>\n</gpx>\n");
    lesen();
    ASSERT_EQ(model::state().wayp_max, 1) << op2();
    EXPECT_GE(model::wayp_suchen("ONE", ""), 0);
    EXPECT_GE(model::wayp_suchen("TWO", ""), 0);
    EXPECT_FALSE(op2().empty());
}

TEST_F(Download, ACountBeyond32767IsACount) {
    // The receiver announces 40000 waypoints and ends after three.
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    std::vector<std::string> drei = records(3, 108);
    sim.antworten([&](const GarminPacket& p) {
        std::vector<GarminPacket> out;
        if (p.id != 10) return out;
        out.push_back({27, testsupport::le16(40000)});
        for (const std::string& r : drei) out.push_back({35, r});
        out.push_back({12, std::string{7, 0}});
        return out;
    });
    boxes_->answer(platform::vbOK); // text 2730
    lesen();
    EXPECT_EQ(model::state().wayp_max, 2);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(2730));
}

TEST_F(Download, APhoneFolderIsReadThroughTheChosenFiles) {
    app::state().gps_protokoll = -2;
    dir_.write("pelmoro.ini", "[Test]\r\nPath_GPX=" + dir_.path() + "/phone\r\n");
    auto gpx = [](const char* name) {
        return std::string("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"phone\" "
                           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<wpt lat=\"47\" lon=\"8\"><name>") +
               name + "</name></wpt>\n</gpx>\n";
    };
    dir_.write("phone/a.gpx", gpx("FIRST"));
    dir_.write("phone/trips/b.gpx", gpx("SECOND"));
    // Both files chosen in the window.
    gps::selmagfile_zeigen() = [] {
        gps::SelMagfile& s = gps::selmagfile();
        s.List1_Click(1, true);
        s.OKButton_Click();
    };
    lesen();
    gps::selmagfile_zeigen() = nullptr;
    EXPECT_EQ(model::state().wayp_max, 1);
    EXPECT_GE(model::wayp_suchen("SECOND", ""), 0);
}

TEST_F(Download, ACancelledPhoneFolderChoiceEndsTheJob) {
    // A Garmin receiver is on the port as well: the job must not talk to it.
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.wegpunkte_setzen(records(2, 108));
    app::state().gps_protokoll = -2;
    dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + sim.device() + "\r\n[Test]\r\nPath_GPX=" + dir_.path() + "/phone\r\n");
    dir_.write("phone/a.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><wpt lat=\"47\" lon=\"8\"><name>A</name></wpt></gpx>\n");
    gps::selmagfile_zeigen() = [] { gps::selmagfile().CancelButton_Click(); };
    lesen();
    gps::selmagfile_zeigen() = nullptr;
    EXPECT_EQ(model::state().wayp_max, -1);
    EXPECT_TRUE(sim.empfangen().empty());
    EXPECT_EQ(op2(), "");
}

TEST_F(Download, APhoneFolderThatDoesNotExist) {
    app::state().gps_protokoll = -2;
    dir_.write("pelmoro.ini", "[Test]\r\nPath_GPX=" + dir_.path() + "/nowhere\r\n");
    boxes_->answer(platform::vbOK);
    lesen();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1011) + dir_.path() + "/nowhere");
}

// --- Sending ---

namespace {

class Upload : public Download {
protected:
    Upload() {
        app::state().gps_max_wp = 30000;
        app::state().gps_max_prox = 30000;
    }
    // Fills the list from a receiver holding n waypoints of the type.
    void liste_fuellen(const testsupport::GarminModell& m, int n, int16_t dtype, std::vector<std::string> prx = {}) {
        GarminSim quelle(m);
        verbinden(quelle);
        quelle.wegpunkte_setzen(records(n, dtype), prx);
        if (!prx.empty()) boxes_->answer(platform::vbYes);
        lesen();
        ASSERT_EQ(model::state().wayp_max, n - 1);
        gps::reset_state();
    }
    static std::vector<int> ids(const std::vector<GarminPacket>& v) {
        std::vector<int> out;
        for (const GarminPacket& p : v) out.push_back(p.id);
        return out;
    }

    // A thousand waypoints read from one receiver, sent to another and read back from it.
    void rundreise(const testsupport::GarminModell& modell, int16_t dtype) {
        // D150 has no distance of its own: the source receiver keeps them in D450 records.
        std::vector<std::string> prx;
        if (dtype == 150)
            for (int i = 0; i < 1000; ++i)
                if (wp(i).prox > 0) prx.push_back(wpt_kodieren(wp(i), 450, false));
        liste_fuellen(modell, 1000, dtype, prx);
        GarminSim ziel(modell);
        verbinden(ziel);
        EXPECT_FALSE(G_W_schreiben(WpAuswahl{true, false, false, false, {}, 1}));
        EXPECT_EQ(op2(), app::res_txt(2980, "GPS", 1000)) << dtype;
        link_oeffnen(false);
        // The receiver holds the records it was read from, byte for byte.
        EXPECT_EQ(ziel.wegpunkte(), records(1000, dtype)) << dtype;
        // And they read back with every field the layout holds; the proximity distances of
        // D150 travel in the proximity records (D450).
        model::reset_state();
        gps::reset_state();
        if (!ziel.naeherungen().empty()) boxes_->answer(platform::vbYes);
        lesen();
        vergleichen(dtype, 1000, dtype != 150, dtype != 150, dtype == 110, true);
    }
};

const WpAuswahl nur_wegpunkte{true, false, false, false, {}, 1};

} // namespace

TEST_F(Upload, RoundTripOfAThousandD108Waypoints) { rundreise(testsupport::etrex_legend(), 108); }
TEST_F(Upload, RoundTripOfAThousandD110Waypoints) { rundreise(testsupport::gpsmap_60csx(), 110); }
TEST_F(Upload, RoundTripOfAThousandD150Waypoints) { rundreise(testsupport::gps_150(), 150); }

TEST_F(Upload, RoundTripOfAThousandD109Waypoints) { rundreise(testsupport::gpsmap_76(), 109); }

namespace {

// A D103 record as a GPS 12 keeps it: name (6), latitude, longitude, 4 unused bytes, comment
// (40), symbol and display bytes.
std::string d103(const std::string& name, int32_t lat, int32_t lon, const std::string& cmt, uint8_t smbl,
                 uint8_t dspl) {
    auto pad = [](std::string t, size_t n) {
        t.resize(n, ' ');
        return t;
    };
    return pad(name, 6) + long_to_bytes(lat) + long_to_bytes(lon) + std::string(4, '\0') + pad(cmt, 40) +
           static_cast<char>(smbl) + static_cast<char>(dspl);
}

} // namespace

TEST_F(Upload, AGps12IsKnownFromTheShippedFileAndKeepsItsD103Waypoints) {
    // The files the program ships: the protocol table for receivers that report none, and
    // the small symbol set.
    daten_kopieren({"Garmin.ini", "SYMBOL_2.INI"});
    // The sixteen symbols of the D103 list, each as a waypoint, and one number beyond it.
    std::vector<std::string> quelle_wpt;
    for (int i = 0; i < 16; ++i)
        quelle_wpt.push_back(d103("S" + std::to_string(i), 400000000 + i * 1000, 90000000 - i * 333,
                                  "SYMBOL " + std::to_string(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i % 3)));
    quelle_wpt.push_back(d103("S18", 410000000, 91000000, "BEYOND", 18, 0));
    {
        GarminSim quelle(testsupport::gps_12());
        verbinden(quelle);
        quelle.wegpunkte_setzen(quelle_wpt);
        boxes_->answer(platform::vbNo); // a symbol the table lacks: not added
        lesen();
    }
    EXPECT_EQ(app::state().gps_symbolsatz, 1);
    EXPECT_EQ(state().prot(1, 0), 103);
    EXPECT_EQ(state().prot(4, -1), 0); // software 3.50 of product 77 has no proximity protocol
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1780, "S18"));
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, 16);
    for (int i = 0; i < 16; ++i) {
        const int32_t k = model::wayp_suchen("S" + std::to_string(i), "");
        ASSERT_GE(k, 0) << i;
        EXPECT_EQ(m.wayp[static_cast<size_t>(k)].symbol, i) << i;
        EXPECT_EQ(m.wayp[static_cast<size_t>(k)].mode, i % 3) << i;
    }
    const int32_t k18 = model::wayp_suchen("S18", "");
    ASSERT_GE(k18, 0);
    EXPECT_EQ(m.wayp[static_cast<size_t>(k18)].symbol, 0);

    // Sent to another GPS 12: it keeps every record, symbol 18 now the dot (0).
    gps::reset_state();
    GarminSim ziel(testsupport::gps_12());
    verbinden(ziel);
    EXPECT_FALSE(G_W_schreiben(nur_wegpunkte));
    EXPECT_EQ(op2(), app::res_txt(2980, "GPS", 17));
    // Name, position, symbol and display of every record as the source held them.
    auto kern = [](const std::vector<std::string>& v) {
        std::vector<std::string> out;
        for (const std::string& r : v) out.push_back(r.substr(0, 14) + r.substr(58, 2));
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<std::string> erwartet = quelle_wpt;
    erwartet.back()[58] = '\0';
    EXPECT_EQ(kern(ziel.wegpunkte()), kern(erwartet));
    ASSERT_EQ(ziel.abschluesse().size(), 1u);
    EXPECT_EQ(ziel.abschluesse()[0].befehl, 7);
    EXPECT_EQ(ziel.abschluesse()[0].records, 17);
    EXPECT_EQ(ziel.abschluesse()[0].pakete, 17);
}

TEST_F(Upload, TheReceiverKeepsTheWaypointsOnlyAtTheTransfersEnd) {
    liste_fuellen(testsupport::etrex_legend(), 4, 108);
    GarminSim ziel(testsupport::etrex_legend());
    verbinden(ziel);
    const std::vector<std::string> vorher = records(2, 108);
    ziel.wegpunkte_setzen(vorher);
    // The receiver stops answering after the last record: no Xfer_Cmplt reaches it, so it
    // keeps what it held, and the job does not call that a success.
    GarminSim::Fehler f;
    f.stumm_ab = 3 + 1 + 4;
    ziel.fehler(f);
    boxes_->answer(platform::vbNo);
    G_W_schreiben(nur_wegpunkte);
    EXPECT_EQ(ziel.wegpunkte(), vorher);
    EXPECT_NE(op2(), app::res_txt(2980, "GPS", 4));
    link_oeffnen(false);
    // Answered to the end: the records, then Xfer_Cmplt with Transfer_Wpt, and the receiver
    // holds the four.
    gps::reset_state();
    GarminSim ziel2(testsupport::etrex_legend());
    verbinden(ziel2);
    G_W_schreiben(nur_wegpunkte);
    EXPECT_EQ(op2(), app::res_txt(2980, "GPS", 4));
    EXPECT_EQ(ziel2.wegpunkte(), records(4, 108));
    const std::vector<GarminPacket> e = ziel2.empfangen();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.back(), (GarminPacket{12, std::string("\x07\0", 2)}));
}

TEST_F(Upload, ProximityWaypointsGoFirst) {
    model::wayp_rec a = wp(1), b = wp(4);
    a.prox = 5;
    b.prox = 2;
    liste_fuellen(testsupport::gpsmap_60csx(), 6, 110, {wpt_kodieren(a, 110, false), wpt_kodieren(b, 110, false)});
    GarminSim ziel(testsupport::gpsmap_60csx());
    verbinden(ziel);
    G_W_schreiben(nur_wegpunkte);
    // Waypoints 1 to 4 of the six have a proximity distance.
    // Each transfer ends with Xfer_Cmplt of its own command: Transfer_Prx (3), Transfer_Wpt (7).
    ASSERT_TRUE(ziel.warte_auf([](auto& v) { return v.size() >= 5 + 1 + 4 + 1 + 1 + 6 + 1; }, 3));
    std::vector<int> gesendet = ids(ziel.empfangen());
    gesendet.erase(gesendet.begin(), gesendet.begin() + 5); // identification with two Ext_Product_Data
    EXPECT_EQ(gesendet, (std::vector<int>{27, 19, 19, 19, 19, 12, 27, 35, 35, 35, 35, 35, 35, 12}));
    EXPECT_EQ(ziel.empfangen()[5].data, std::string("\x04\x00", 2));
    EXPECT_EQ(ziel.empfangen()[10].data, std::string("\x03\x00", 2));
    EXPECT_EQ(ziel.empfangen()[11].data, std::string("\x06\x00", 2));
    EXPECT_EQ(ziel.empfangen()[18].data, std::string("\x07\x00", 2));
    EXPECT_EQ(ziel.naeherungen().size(), 4u);
    const std::string erster = ziel.naeherungen()[0];
    const std::string paket = std::string("\x10\x13", 2) + static_cast<char>(erster.size()) + erster + std::string("\0\x10\x03", 3);
    EXPECT_EQ(wpt_dekodieren(paket, 110).prox, 5);
    EXPECT_EQ(op2(), app::res_txt(2980, "GPS", 6));
}

TEST_F(Upload, ARecordTheReceiverDidNotTakeIsNoSuccess) {
    liste_fuellen(testsupport::etrex_legend(), 5, 108);
    GarminSim ziel(testsupport::etrex_legend());
    verbinden(ziel);
    GarminSim::Fehler f;
    f.stumm_ab = 3 + 1 + 2; // identification, count, two records; the third is not acknowledged
    ziel.fehler(f);
    boxes_->answer(platform::vbNo);
    G_W_schreiben(nur_wegpunkte);
    EXPECT_EQ(op2(), app::res_txt(2970, 2));
    // Even on the very last record.
    gps::reset_state();
    GarminSim ziel2(testsupport::etrex_legend());
    verbinden(ziel2);
    f.stumm_ab = 3 + 1 + 4;
    ziel2.fehler(f);
    boxes_->answer(platform::vbNo);
    G_W_schreiben(nur_wegpunkte);
    EXPECT_EQ(op2(), app::res_txt(2970, 4));
}

TEST_F(Upload, TooManyWaypointsAndCancel) {
    liste_fuellen(testsupport::etrex_legend(), 12, 108);
    app::state().gps_max_wp = 10;
    GarminSim ziel(testsupport::etrex_legend());
    verbinden(ziel);
    boxes_->answer(platform::vbCancel);
    G_W_schreiben(nur_wegpunkte);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(2950, " 12", "GPS") + "\r\n" + app::res_txt(2760));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2);
    EXPECT_EQ(op2(), app::res_txt(2870));
    ASSERT_TRUE(ziel.warte_auf([](auto& v) { return v.size() >= 4; }, 2));
    EXPECT_EQ(ziel.empfangen()[3], (GarminPacket{27, std::string(2, '\0')}));
}

TEST_F(Upload, OnlyRoutesIdentifiesAndSendsNoWaypoint) {
    liste_fuellen(testsupport::etrex_legend(), 2, 108);
    GarminSim ziel(testsupport::etrex_legend());
    verbinden(ziel);
    EXPECT_FALSE(G_W_schreiben(WpAuswahl{false, false, true, false, {}, 1}));
    ASSERT_TRUE(ziel.warte_auf([](auto& v) { return v.size() >= 3; }, 2));
    for (const GarminPacket& q : ziel.empfangen()) EXPECT_NE(q.id, 27);
    EXPECT_FALSE(G_W_schreiben(WpAuswahl{}));
}

TEST_F(Upload, AMassStorageReceiverGetsANewGpxFile) {
    liste_fuellen(testsupport::etrex_legend(), 3, 108);
    app::state().gps_port = 100;
    const std::string root = dir_.path() + "/E";
    platform::set_removable_drives(std::vector<std::string>{root});
    dir_.write("E/Garmin/GarminDevice.xml",
               "<Device><MassStorageMode><DataType><Name>GPSData</Name><File><Location><Path>Garmin/GPX</Path>"
               "<FileExtension>gpx</FileExtension></Location><TransferDirection>InputToUnit</TransferDirection>"
               "</File></DataType></MassStorageMode></Device>");
    ::mkdir((root + "/Garmin/GPX").c_str(), 0700);
    EXPECT_TRUE(G_W_schreiben(WpAuswahl{true, false, true, false, {}, 1}));
    const std::string gpx = dir_.read("E/Garmin/GPX/1Pelmoro.gpx");
    EXPECT_NE(gpx.find("<name>W0002</name>"), std::string::npos) << gpx;
}

TEST_F(Upload, APhoneFolderGetsTheFileTheUserNames) {
    liste_fuellen(testsupport::etrex_legend(), 2, 108);
    app::state().gps_protokoll = -2;
    ::mkdir((dir_.path() + "/phone").c_str(), 0700);
    dir_.write("pelmoro.ini", "[Test]\r\nPath_GPX=" + dir_.path() + "/phone\r\n");
    boxes_->answer_input("trip");
    EXPECT_TRUE(G_W_schreiben(nur_wegpunkte));
    EXPECT_NE(dir_.read("phone/trip.gpx").find("<name>W0001</name>"), std::string::npos);
    // An existing file is replaced only after OK.
    boxes_->answer_input("trip");
    boxes_->answer(platform::vbCancel);
    EXPECT_FALSE(G_W_schreiben(nur_wegpunkte));
    boxes_->answer_input("");
    EXPECT_FALSE(G_W_schreiben(nur_wegpunkte));
}

// Sending waypoints or a track to a phone folder under the name of a file it holds: the
// question says that the file is replaced, in the chosen language, with Cancel preselected;
// Cancel keeps the file as it was, OK replaces it.
TEST_F(Upload, AFileInThePhoneFolderIsReplacedOnlyAfterTheQuestion) {
    liste_fuellen(testsupport::etrex_legend(), 2, 108);
    app::state().gps_protokoll = -2;
    ::mkdir((dir_.path() + "/phone").c_str(), 0700);
    dir_.write("pelmoro.ini", "[Test]\r\nPath_GPX=" + dir_.path() + "/phone\r\n");
    struct Fall {
        bool track;
        int16_t sprache;
        const char* frage; // the question, "#" for the file
    };
    const Fall faelle[] = {
        {false, 0, "Attention:\r\nThe file # exists and is replaced."},
        {false, 1, "Achtung:\r\nDie Datei # ist vorhanden und wird ersetzt."},
        {true, 0, "Attention:\r\nThe file # exists and is replaced."},
        {true, 1, "Achtung:\r\nDie Datei # ist vorhanden und wird ersetzt."},
    };
    const std::string datei = dir_.path() + "/phone/trip.gpx";
    const std::string alt = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"phone\"></gpx>\n";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.track ? "track" : "waypoints") + " / " + std::to_string(f.sprache));
        app::state().sprache = f.sprache;
        draw::reset_state();
        if (f.track) {
            draw::DrawState& d = draw::state();
            d.track_namen = {"walk.t"};
            d.track_max = 0;
            for (int k = 0; k < 3; ++k) {
                draw::trackp_rec p;
                p.lat = 500000000 + k * 1000;
                p.lon = 100000000;
                p.time = 1000 + k;
                p.trk_start = k == 0 ? 1 : 0;
                p.seg_start = k == 0 ? -1 : 0;
                d.trackp.push_back(p);
            }
            d.trackp_max = 2;
        }
        auto senden = [&f] {
            if (f.track) app::job_starten("T_S");
            else G_W_schreiben(nur_wegpunkte);
        };
        dir_.write("phone/trip.gpx", alt);
        std::string frage = f.frage;
        frage.replace(frage.find('#'), 1, datei);

        boxes_->answer_input("trip");
        boxes_->answer(platform::vbCancel);
        senden();
        ASSERT_EQ(boxes_->asked.size(), 2u);
        EXPECT_TRUE(boxes_->asked[0].input);
        EXPECT_EQ(boxes_->asked[1].text, frage);
        EXPECT_EQ(boxes_->asked[1].flags, platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2);
        EXPECT_EQ(dir_.read("phone/trip.gpx"), alt);
        boxes_->asked.clear();

        boxes_->answer_input("trip");
        boxes_->answer(platform::vbOK);
        senden();
        ASSERT_EQ(boxes_->asked.size(), 2u);
        EXPECT_EQ(boxes_->asked[1].text, frage);
        const std::string neu = dir_.read("phone/trip.gpx");
        EXPECT_NE(neu.find(f.track ? "<trkpt" : "<name>W0001</name>"), std::string::npos) << neu;
        boxes_->asked.clear();
    }
    app::state().sprache = 0;
    draw::reset_state();
}

TEST_F(Upload, TheAbortButtonStopsTheWaypoints) {
    liste_fuellen(testsupport::etrex_legend(), 300, 108);
    GarminSim ziel(testsupport::etrex_legend());
    verbinden(ziel);
    QTimer klick;
    QObject::connect(&klick, &QTimer::timeout, [&] {
        if (ziel.empfangen().size() >= 3 + 1 + 10) app::jobs().job_abbruch = 1;
    });
    klick.start(1);
    G_W_schreiben(nur_wegpunkte);
    const std::string t = op2();
    EXPECT_EQ(t.substr(0, 20), app::res_txt(2970, 0).substr(0, 20)) << t;
    EXPECT_NE(t, app::res_txt(2970, 300));
}

TEST_F(Upload, TheJobSendsWaypointsThenTheRoutes) {
    liste_fuellen(testsupport::etrex_legend(), 2, 108);
    GarminSim ziel(testsupport::etrex_legend());
    verbinden(ziel);
    WpAuswahl wahl{true, false, true, false, {}, 1};
    jobs_installieren([&] { return wahl; });
    const app::PauseFn pause = app::set_job_pause([](int) {});
    app::job_starten("W_S");
    EXPECT_EQ(op2(), app::res_txt(2980, "GPS", 2));
    // The routes follow: the list has none, so the receiver is told of no route packets.
    EXPECT_EQ(app::headless_job_windows().op2_anz2, app::res_txt(2800));
    const std::vector<GarminPacket> p = ziel.empfangen();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back().id, 27);
    EXPECT_EQ(p.back().data, std::string(2, '\0'));
    app::set_job_pause(pause);
    app::register_job("W_S", nullptr); // the selection above goes with the test
}

// --- The same jobs over the USB link ---

namespace {

// The host sent no ACK: the USB link needs none.
void ohne_acks(const GarminSim& sim) {
    for (const GarminPacket& p : sim.empfangen()) EXPECT_NE(p.id, 6);
}

} // namespace

TEST_F(Download, WaypointsAndProximitiesOverUsbOnBothPipes) {
    for (const bool bulk : {true, false}) {
        model::reset_state();
        gps::reset_state();
        GarminSim sim(testsupport::gpsmap_60csx());
        testsupport::UsbAnschluss usb(&sim);
        usb.geraet.ueber_bulk = bulk;
        model::wayp_rec a = wp(7);
        a.prox = 5;
        sim.wegpunkte_setzen(records(300, 110), {wpt_kodieren(a, 110, false)});
        boxes_->answer(platform::vbYes);
        lesen();
        model::state().wayp[static_cast<size_t>(model::wayp_suchen("W0007", ""))].prox = 2;
        vergleichen(110, 300, true, true, true, true);
        ohne_acks(sim);
        EXPECT_EQ(state().usb_handle, 0); // the job closed the link
        EXPECT_EQ(usb.geraet.aufrufe.back(), "close");
    }
}

TEST_F(Download, ARecordOver255BytesOverUsb) {
    // A D110 record with long facility, city, address and crossing texts: its frame holds the
    // low byte of its length in the size byte.
    std::string rec = wpt_kodieren(wp(1), 110, false);
    ASSERT_EQ(rec.substr(rec.size() - 4), std::string(4, '\0'));
    rec.resize(rec.size() - 4);
    for (char c : std::string("FCAX")) rec += std::string(60, c) + std::string(1, '\0');
    ASSERT_GT(rec.size(), 255u);
    GarminSim sim(testsupport::gpsmap_60csx());
    testsupport::UsbAnschluss usb(&sim);
    sim.wegpunkte_setzen({rec});
    lesen();
    ASSERT_EQ(model::state().wayp_max, 0);
    EXPECT_EQ(model::state().wayp[0].name, "W0001");
    EXPECT_EQ(model::state().wayp[0].comment, "NR 1");
}

TEST_F(Download, ASilentUsbReceiverEndsTheDownload) {
    GarminSim sim(testsupport::etrex_legend());
    testsupport::UsbAnschluss usb(&sim);
    sim.wegpunkte_setzen(records(50, 108));
    GarminSim::Fehler f;
    f.stumm_ab = 1; // answers the identification, then nothing
    sim.fehler(f);
    lesen();
    EXPECT_EQ(model::state().wayp_max, -1);
    EXPECT_FALSE(model::state().wayp_geaendert);
}

TEST_F(Upload, RoundTripOverUsb) {
    liste_fuellen(testsupport::gpsmap_60csx(), 300, 110);
    GarminSim ziel(testsupport::gpsmap_60csx());
    testsupport::UsbAnschluss usb(&ziel);
    EXPECT_FALSE(G_W_schreiben(nur_wegpunkte));
    EXPECT_EQ(op2(), app::res_txt(2980, "GPS", 300));
    link_oeffnen(false);
    EXPECT_EQ(ziel.wegpunkte(), records(300, 110));
    ohne_acks(ziel);
    model::reset_state();
    gps::reset_state();
    ASSERT_FALSE(ziel.naeherungen().empty());
    boxes_->answer(platform::vbYes);
    lesen();
    vergleichen(110, 300, true, true, true, true);
}

TEST_F(Upload, AUsbReceiverThatDisappearsStopsTheUpload) {
    liste_fuellen(testsupport::etrex_legend(), 20, 108);
    GarminSim ziel(testsupport::etrex_legend());
    testsupport::UsbAnschluss usb(&ziel);
    // Gone right after the device took the first waypoint.
    ziel.antworten([&](const GarminPacket& p) {
        if (p.id == 35) usb.geraet.weg = true;
        return std::vector<GarminPacket>{};
    });
    boxes_->answer(platform::vbOK);
    boxes_->answer(platform::vbOK);
    G_W_schreiben(nur_wegpunkte);
    // The two pieces of the second waypoint were refused: said, not counted, no more sent.
    ASSERT_EQ(boxes_->asked.size(), 2u);
    for (const auto& b : boxes_->asked) EXPECT_EQ(b.text, app::res_txt(8551));
    EXPECT_EQ(app::jobs().job_abbruch, 1);
    EXPECT_EQ(op2(), app::res_txt(2970, 1));
    int wpt = 0;
    for (const GarminPacket& p : ziel.empfangen()) wpt += p.id == 35;
    EXPECT_EQ(wpt, 1);
}
