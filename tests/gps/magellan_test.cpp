// Magellan receivers: the sentence frame, the link over a pseudo-terminal with a simulated
// unit, the waypoint transfers both ways, and a unit mounted as a drive (a folder tree).
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTimer>
#include <sys/stat.h>

#include <regex>

#include "app/jobs.h"
#include "app/ini.h"
#include "app/link.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "gps/ident.h"
#include "gps/magellan.h"
#include "gps/selmagfile.h"
#include "gps/wpt_transfer.h"
#include "gps_fixture.h"
#include "magellan_fixture.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/serial.h"
#include "support/comma_locale.h"
#include "support/magellan_sim.h"

using namespace gps;
using testsupport::mag_satz;
using testsupport::MagellanSim;


TEST(MagellanSentence, ChecksumsAreTwoUpperCaseDigits) {
    const struct {
        const char* satz;
        const char* erwartet;
    } faelle[] = {
        {"$PMGNCMD,END", "$PMGNCMD,END*3D"},
        {"$PMGNCMD,HANDON", "$PMGNCMD,HANDON*70"},
        {"$PMGNA", "$PMGNA*" /* P^M^G^N^A */},
    };
    for (const auto& f : faelle) {
        std::string s = f.satz;
        mag_checksum(s);
        EXPECT_EQ(s.size(), std::string(f.satz).size() + 3) << f.satz;
        EXPECT_EQ(s.substr(0, std::string(f.erwartet).size()), f.erwartet);
    }
    // A value below 16 gets its leading zero.
    std::string k = "$PMGNCSM,";
    k += static_cast<char>('P' ^ 'M' ^ 'G' ^ 'N' ^ 'C' ^ 'S' ^ 'M' ^ ',' ^ 0x05);
    EXPECT_EQ(mag_pruefziffern(k), "05");
    EXPECT_EQ(mag_settings(1), "4800,n,8,1");
    EXPECT_EQ(mag_settings(2), "9600,n,8,1");
    EXPECT_EQ(mag_settings(7), "128000,n,8,1");
}

TEST_F(Magellan, WaypointSentenceBody) {
    model::ModelState& m = model::state();
    model::wayp_rec w;
    w.name = " TEST ";
    w.comment = "by the road";
    w.lat = s(-7.5);
    w.lon = s(8.25);
    w.alt = 0;
    w.symbol = 2;
    m.wayp = {w};
    m.wayp_max = 0;
    EXPECT_EQ(mag_wpl_satz(0), "WPL,0730.000,S,00815.000,E,0,M,TEST,by the road,c");
    m.wayp[0].alt = model::alt_none;
    m.wayp[0].symbol = 24;
    EXPECT_EQ(mag_wpl_satz(0), "WPL,0730.000,S,00815.000,E,,,TEST,by the road");
    // Minutes that round to 60 roll over into the next degree.
    m.wayp[0].lat = s(47.9999999);
    m.wayp[0].lon = s(-179.5);
    EXPECT_EQ(mag_wpl_satz(0).substr(0, 30), "WPL,4800.000,N,17930.000,W,,,T");
}

TEST_F(Magellan, VersionOverTheSerialLink) {
    MagellanSim sim("$PMGNVER,1,3.20,eXplorist");
    verbinden(sim);
    app::state().gps_symbolsatz = 2;
    EXPECT_EQ(garmin_ident(-1), "eXplorist 3.20");
    EXPECT_EQ(garmin_ident(0), "eXplorist");
    EXPECT_EQ(state().gps_hat_prox, 0);
    EXPECT_EQ(app::state().gps_symbolsatz, 0);
    ASSERT_TRUE(sim.warte_auf([](auto& v) { return v.size() >= 4; }, 3));
    const std::vector<std::string> e = sim.empfangen();
    const std::string ver = mag_satz("PMGNVER,1,3.20,eXplorist");
    EXPECT_EQ(e[0], "$PMGNCMD,VERSION*" + mag_pruefziffern("$PMGNCMD,VERSION"));
    EXPECT_EQ(e[1], mag_satz("PMGNCSM," + ver.substr(ver.size() - 2)));
    // The port was opened at the rate of the Magellan setting.
    EXPECT_EQ(garmin().settings(), "4800,n,8,1");
}

TEST_F(Magellan, NoAnswerWithinThreeSeconds) {
    MagellanSim sim;
    sim.fehler({.ohne_versionsantwort = true});
    verbinden(sim);
    log_an();
    const double t0 = platform::Timer();
    EXPECT_EQ(garmin_ident(0), "");
    // It waited the three seconds (a slow machine only makes that longer), and once.
    EXPECT_GT(platform::Timer() - t0, 2.9);
    const std::string log = log_text();
    const size_t zeit_aus = log.find(" Mag timeout");
    EXPECT_NE(zeit_aus, std::string::npos) << log;
    EXPECT_EQ(log.find(" Mag timeout", zeit_aus + 1), std::string::npos) << log;
}

TEST_F(Magellan, NoLinkSendsNothing) {
    app::state().gps_port = 0;
    EXPECT_EQ(mag_comm("CMD,VERSION", "VER"), "");
}

TEST_F(Magellan, RepliesPickedFromTheChunk) {
    MagellanSim sim;
    verbinden(sim);
    // The awaited tag, the standard waypoint sentence, the end sentence, a wrong
    // acknowledgement, and an acknowledgement that came with the next data sentence.
    sim.setzen("WPL", {mag_satz("GPWPL,4800.000,N,01100.000,E,STD")});
    mag_comm("CMD,HANDON", "");
    EXPECT_EQ(mag_comm("CMD,WAYPOINT", "WPL"), mag_satz("GPWPL,4800.000,N,01100.000,E,STD"));
    const std::string std_satz = mag_satz("GPWPL,4800.000,N,01100.000,E,STD");
    EXPECT_EQ(mag_comm("CSM," + std_satz.substr(std_satz.size() - 2), "RTE"), "$PMGNCMD,END*3D");
    mag_comm("CMD,HANDOFF", "");
    // A data sentence is acknowledged with its own checksum.
    const std::string body = "WPL,4712.345,N,00830.500,E,512,M,HOME,x,c";
    const std::string satz = mag_satz("PMGN" + body);
    EXPECT_EQ(mag_comm(body, "CSM"), mag_satz("PMGNCSM," + satz.substr(satz.size() - 2)));
    sim.fehler({.quittung_falsch = 1});
    log_an();
    EXPECT_EQ(mag_comm(body, "CSM"), "");
    EXPECT_NE(log_text().find(" Mag bad acknowledge response"), std::string::npos);
}

TEST_F(Magellan, WaypointsReadWithEveryField) {
    // A waypoint without a date gets today's: the clock stands, so that the day cannot turn
    // between the reading and the expected value.
    platform::FesteUhr uhr(1623752430.0);
    MagellanSim sim;
    verbinden(sim);
    sim.setzen("WPL", einheit_wegpunkte());
    lesen();
    ASSERT_EQ(model::state().wayp_max, 4) << op2();
    const model::wayp_rec* h = wp("HOME");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->lat, static_cast<int32_t>(std::round(semi * 47 / 180 + semi * 12.345 / 180 / 60)));
    EXPECT_EQ(h->lon, static_cast<int32_t>(std::round(semi * 8 / 180 + semi * 30.5 / 180 / 60)));
    EXPECT_EQ(h->alt, 512);
    EXPECT_EQ(h->comment, "at the lake");
    EXPECT_EQ(h->symbol, 2);
    const QDate tag = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(uhr.sekunden)).date();
    const int32_t heute = static_cast<int32_t>(QDate(1989, 12, 31).daysTo(tag) * 86400 + 1);
    EXPECT_EQ(h->time, heute);
    const model::wayp_rec* p = wp("PEAK");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->alt, 305); // 1000 feet
    EXPECT_LT(p->lat, 0);
    EXPECT_LT(p->lon, 0);
    EXPECT_EQ(p->lat, -static_cast<int32_t>(std::round(semi * 7 / 180 + semi * 30.0 / 180 / 60)));
    EXPECT_EQ(p->symbol, 23);
    EXPECT_EQ(wp("FLAT")->alt, model::alt_none);
    EXPECT_EQ(wp("NOICON")->comment, "plain");
    EXPECT_EQ(wp("NOICON")->symbol, 0);
    ASSERT_TRUE(wp("STD"));
    EXPECT_EQ(wp("STD")->lat, s(48));
    // The standard sentence takes nothing over from the sentence before it.
    EXPECT_EQ(wp("STD")->alt, model::alt_none);
    EXPECT_EQ(wp("STD")->comment, "");
    // Every sentence was acknowledged with its checksum, the end too, then HANDOFF.
    ASSERT_TRUE(sim.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
    const std::vector<std::string> e = sim.empfangen();
    // The identification's version question and its acknowledgement come first.
    ASSERT_GE(e.size(), 11u);
    EXPECT_EQ(bodies({e[2], e[3]}), (std::vector<std::string>{"$PMGNCMD,HANDON", "$PMGNCMD,WAYPOINT"}));
    const std::vector<std::string> wpl = einheit_wegpunkte();
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(e[4 + i], mag_satz("PMGNCSM," + wpl[i].substr(wpl[i].size() - 2)));
    EXPECT_EQ(e[9], mag_satz("PMGNCSM,3D"));
    EXPECT_EQ(bodies({e[10]})[0], "$PMGNCMD,HANDOFF");
}

TEST_F(Magellan, WaypointsSentAndReadBack) {
    {
        MagellanSim quelle;
        verbinden(quelle);
        quelle.setzen("WPL", einheit_wegpunkte());
        lesen();
        ASSERT_EQ(model::state().wayp_max, 4);
    }
    gps::reset_state();
    MagellanSim ziel;
    verbinden(ziel);
    G_W_schreiben(alle);
    EXPECT_EQ(op2(), app::res_txt(2980, "MERIDIAN GPS", 5));
    const std::vector<std::string> saetze = ziel.gespeichert("WPL");
    ASSERT_EQ(saetze.size(), 5u);
    // The unit's own sentences come back as they were (metres for feet, the standard
    // sentence as the unit's own).
    EXPECT_EQ(saetze[0], einheit_wegpunkte()[0]);
    EXPECT_EQ(saetze[1], mag_satz("PMGNWPL,0730.000,S,07415.250,W,305,M,PEAK,summit,x"));
    EXPECT_EQ(saetze[2], einheit_wegpunkte()[2]);
    EXPECT_EQ(saetze[3], mag_satz("PMGNWPL,3300.000,N,01100.000,E,7,M,NOICON,plain,a"));
    EXPECT_EQ(saetze[4], mag_satz("PMGNWPL,4800.000,N,01100.000,E,,,STD,,a"));
    ASSERT_TRUE(ziel.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
    // Read back into an emptied list: the same waypoints.
    const std::vector<model::wayp_rec> vorher = model::state().wayp;
    model::reset_state();
    gps::reset_state();
    lesen();
    ASSERT_EQ(model::state().wayp_max, 4);
    for (const model::wayp_rec& w : vorher) {
        const model::wayp_rec* z = wp(w.name);
        ASSERT_TRUE(z) << w.name;
        EXPECT_EQ(z->lat, w.lat) << w.name;
        EXPECT_EQ(z->lon, w.lon) << w.name;
        EXPECT_EQ(z->alt, w.alt) << w.name;
        EXPECT_EQ(z->comment, w.comment) << w.name;
        EXPECT_EQ(z->symbol, w.symbol) << w.name;
    }
}

TEST_F(Magellan, ADamagedSentenceEndsTheDownloadAfterItsTimeOut) {
    MagellanSim sim;
    verbinden(sim);
    sim.setzen("WPL", einheit_wegpunkte());
    sim.fehler({.pruefsumme_falsch = 1, .muell = "\x01garbage\r\n"});
    // The version reply is the damaged one: no receiver.
    lesen();
    EXPECT_EQ(op2(), app::res_txt(1110));
    gps::reset_state();
    sim.fehler({.stumm_ab = 5});
    // HANDON is sentence 3 now (VERSION, CSM), WAYPOINT 4, the second acknowledgement 6.
    lesen();
    EXPECT_EQ(op2(), app::res_txt(2680));
    EXPECT_EQ(model::state().wayp_max, -1);
    const std::vector<std::string> e = bodies(sim.empfangen());
    EXPECT_EQ(std::count(e.begin(), e.end(), "$PMGNCMD,HANDOFF"), 0);
}

TEST_F(Magellan, AbortDuringTheDownloadStopsTheUnit) {
    MagellanSim sim;
    verbinden(sim);
    std::vector<std::string> viele;
    for (int i = 0; i < 300; ++i)
        viele.push_back(mag_satz("PMGNWPL,4712.345,N,00830.500,E,512,M,W" + std::to_string(i) + ",x,c"));
    sim.setzen("WPL", viele);
    // The abort button is pressed while the sentences come.
    QTimer blick;
    QObject::connect(&blick, &QTimer::timeout, [&] {
        if (sim.empfangen().size() >= 20) app::jobs().job_abbruch = 1;
    });
    blick.start(1);
    lesen();
    const int32_t n = model::state().wayp_max + 1;
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 300);
    ASSERT_TRUE(sim.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
    const std::vector<std::string> e = bodies(sim.empfangen());
    EXPECT_NE(std::find(e.begin(), e.end(), "$PMGNCMD,STOP"), e.end());
}

TEST_F(Magellan, AnUploadTheUnitDoesNotAcknowledgeStops) {
    {
        MagellanSim quelle;
        verbinden(quelle);
        quelle.setzen("WPL", einheit_wegpunkte());
        lesen();
    }
    gps::reset_state();
    MagellanSim ziel;
    verbinden(ziel);
    log_an();
    // VERSION, CSM, HANDON, then two waypoints; the third gets no answer.
    ziel.fehler({.stumm_ab = 5});
    G_W_schreiben(alle);
    EXPECT_EQ(op2(), app::res_txt(2970, 2));
    EXPECT_EQ(ziel.gespeichert("WPL").size(), 2u) << log_text();
    ASSERT_TRUE(ziel.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
}

TEST_F(Magellan, MoreWaypointsThanTheUnitHolds) {
    {
        MagellanSim quelle;
        verbinden(quelle);
        quelle.setzen("WPL", einheit_wegpunkte());
        lesen();
    }
    gps::reset_state();
    app::state().gps_max_wp = 3;
    MagellanSim ziel;
    verbinden(ziel);
    boxes_->answer(platform::vbCancel);
    G_W_schreiben(alle);
    EXPECT_EQ(op2(), app::res_txt(2870));
    EXPECT_TRUE(ziel.gespeichert("WPL").empty());
    ASSERT_TRUE(ziel.warte_auf([](auto& v) { return !v.empty() && v.back().rfind("$PMGNCMD,HANDOFF", 0) == 0; }, 3));
}


TEST_F(MagDrive, WaypointFileReadAndWritten) {
    ordner("E/My POIs");
    std::string datei = std::string(fmt) + "\r\n";
    for (const std::string& w : einheit_wegpunkte()) datei += w + "\r\n";
    datei += "$PMGNCMD,END*3D\r\n";
    dir_.write("E/My POIs/home.upt", datei);
    waehlen({"="});
    lesen();
    ASSERT_EQ(model::state().wayp_max, 4) << op2();
    EXPECT_EQ(wp("PEAK")->alt, 305);
    EXPECT_EQ(app::ini_read("Main", "Drive_mag"), "E");
    EXPECT_EQ(selmagfile().Label1, app::res_txt(1002, "Magellan", e_ + "/My POIs/"));

    waehlen({"new.upt"});
    G_W_schreiben(alle);
    EXPECT_EQ(op2(), app::res_txt(2980, "eXplorist 500", 5));
    const std::string neu = dir_.read("E/My POIs/new.upt");
    std::string erwartet = std::string(fmt) + "\r\n" + einheit_wegpunkte()[0] + "\r\n" +
                           mag_satz("PMGNWPL,0730.000,S,07415.250,W,305,M,PEAK,summit,x") + "\r\n";
    EXPECT_EQ(neu.substr(0, erwartet.size()), erwartet);
    EXPECT_EQ(neu.substr(neu.size() - 17), "$PMGNCMD,END*3D\r\n");
    // Written over after the question: the file holds the new content alone.
    model::state().wayp_max = 0;
    waehlen({"new.upt"});
    boxes_->answer(platform::vbOK);
    G_W_schreiben(alle);
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(3680) + "\r\n" + app::res_txt(3700, e_ + "/My POIs/new.upt"));
    EXPECT_EQ(dir_.read("E/My POIs/new.upt"),
              std::string(fmt) + "\r\n" + einheit_wegpunkte()[0] + "\r\n$PMGNCMD,END*3D\r\n");
}

TEST_F(MagDrive, TheLogLineGivesTheSecondsWithAPoint) {
    PELMORO_COMMA_LOCALE(komma); // log lines have a point whatever the locale
    log_an();
    ordner("E/My POIs");
    dir_.write("E/My POIs/home.upt", std::string(fmt) + "\r\n" + einheit_wegpunkte()[0] + "\r\n");
    waehlen({"="});
    lesen();
    ASSERT_EQ(model::state().wayp_max, 0) << op2();
    // The time of day, the seconds since midnight with two decimals, the kind and the drives.
    const std::string log = log_text();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, std::regex("\r\n\\d\\d:\\d\\d:\\d\\d (\\S+) \\S"))) << log;
    EXPECT_TRUE(std::regex_match(m[1].str(), std::regex("\\d+\\.\\d\\d"))) << m[1];
}

TEST_F(MagDrive, FoldersFromTheLanguageFileStayOnTheUnit) {
    dir_.write("E/USBTRANS/language.dat", "mypois=Wrong\r\nMyPOIs=Meine POIs\r\n");
    ordner("E/Meine POIs");
    dir_.write("E/Meine POIs/a.upt", std::string(fmt) + "\r\n" + einheit_wegpunkte()[0] + "\r\n");
    waehlen({"="});
    lesen();
    EXPECT_EQ(model::state().wayp_max, 0) << op2();
    // A folder that would leave the unit is not taken: the default folder is used.
    dir_.write("E/USBTRANS/language.dat", "MyPOIs=../../outside\r\n");
    ordner("E/My POIs");
    waehlen({"x.upt"});
    G_W_schreiben(alle);
    EXPECT_TRUE(platform::file_exists(e_ + "/My POIs/x.upt"));
    // A typed name with a path is refused with a message; nothing is written.
    for (const char* n : {"../evil.upt", "sub/evil.upt", ".."}) {
        waehlen({n});
        boxes_->answer(platform::vbOK);
        G_W_schreiben(alle);
        EXPECT_EQ(boxes_->asked.back().text, app::res_txt(8950, n));
    }
    EXPECT_FALSE(platform::file_exists(dir_.path() + "/E/evil.upt"));
    EXPECT_FALSE(platform::file_exists(dir_.path() + "/evil.upt"));
}

TEST_F(MagDrive, FilesWithoutOrWithAnotherFormatLine) {
    ordner("E/My POIs");
    // Blanks in the format line are ignored; without a format line the first line is data.
    dir_.write("E/My POIs/a.upt", "$PMGNFMT, %WPL,LAT,HEMI,LON,HEMI,ALT,UNIT,NAME,MSG,ICON,CHKSUM,%META,ASCII\r\n" +
                                      einheit_wegpunkte()[0] + "\r\n");
    waehlen({"="});
    lesen();
    EXPECT_EQ(model::state().wayp_max, 0);
    model::reset_state();
    dir_.write("E/My POIs/a.upt", einheit_wegpunkte()[1] + "\r\n" + einheit_wegpunkte()[2] + "\r\n");
    waehlen({"="});
    lesen();
    EXPECT_EQ(model::state().wayp_max, 1);
    model::reset_state();
    dir_.write("E/My POIs/a.upt", "$PMGNFMT,%TRK,LAT\r\n" + einheit_wegpunkte()[1] + "\r\n");
    waehlen({"="});
    boxes_->answer(platform::vbOK);
    lesen();
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(1005));
    EXPECT_EQ(model::state().wayp_max, 0);
    // An empty line ends the reading like a time-out: nothing is taken.
    model::reset_state();
    dir_.write("E/My POIs/a.upt", einheit_wegpunkte()[1] + "\r\n\r\n" + einheit_wegpunkte()[2] + "\r\n");
    waehlen({"="});
    lesen();
    EXPECT_EQ(op2(), app::res_txt(2680));
    EXPECT_EQ(model::state().wayp_max, -1);
}

TEST_F(MagDrive, NoFileToReadAndTheDriveChoice) {
    einheit("D", "Meridian");
    ordner("D/My POIs");
    ordner("E/My POIs");
    dir_.write("E/My POIs/e.upt", einheit_wegpunkte()[0] + "\r\n");
    // The drive saved last is preselected; with no file on it the message comes.
    app::ini_write("Main", "Drive_mag", "D");
    boxes_->answer(platform::vbOK);
    lesen();
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(2670, "GPS"));
    EXPECT_EQ(model::state().wayp_max, -1);
    // A saved drive that is not connected: the first unit drive.
    app::ini_write("Main", "Drive_mag", "Q");
    dir_.write("D/My POIs/d.upt", einheit_wegpunkte()[1] + "\r\n");
    waehlen({"="});
    lesen();
    EXPECT_EQ(selmagfile().drv_text(), "D:");
    ASSERT_TRUE(wp("PEAK"));
    // Cancel in the choice: nothing read.
    model::reset_state();
    waehlen({""});
    lesen();
    EXPECT_EQ(model::state().wayp_max, -1);
}

TEST_F(MagDrive, AFolderOrFileThatLeadsOffTheUnitIsRefused) {
    // The waypoint folder is a link to a folder outside the unit.
    testsupport::TempDir aussen;
    aussen.write("x.upt", einheit_wegpunkte()[0] + "\r\n");
    ASSERT_EQ(::symlink(aussen.path().c_str(), (e_ + "/My POIs").c_str()), 0);
    boxes_->answer(platform::vbOK);
    lesen();
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(2670, "GPS"));
    EXPECT_EQ(model::state().wayp_max, -1);
    ::unlink((e_ + "/My POIs").c_str());
    // A file in the folder that is a link out of the unit is not written through.
    ordner("E/My POIs");
    ASSERT_EQ(::symlink(aussen.file("x.upt").c_str(), (e_ + "/My POIs/link.upt").c_str()), 0);
    model::state().wayp_max = -1;
    waehlen({"link.upt"});
    boxes_->answer(platform::vbOK);
    G_W_schreiben(alle);
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(8950, "link.upt"));
    EXPECT_EQ(aussen.read("x.upt"), einheit_wegpunkte()[0] + "\r\n");
}

TEST_F(MagDrive, ChangingTheDriveLooksUpItsOwnFolders) {
    einheit("D", "Meridian");
    dir_.write("E/USBTRANS/language.dat", "MyPOIs=Eigene\r\n");
    ordner("E/Eigene");
    ordner("D/My POIs");
    dir_.write("D/My POIs/d.upt", einheit_wegpunkte()[1] + "\r\n");
    app::ini_write("Main", "Drive_mag", "E");
    std::vector<std::string> labels;
    // First E (nothing there, writing): the user picks drive D; then D's default folder.
    selmagfile_zeigen() = [&labels] {
        labels.push_back(selmagfile().Label1);
        if (labels.size() == 1) selmagfile().drv_Click(0);
    };
    boxes_->answer(platform::vbOK);
    G_W_schreiben(alle);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], app::res_txt(1003, "Magellan", e_ + "/Eigene/"));
    EXPECT_EQ(labels[1], app::res_txt(1003, "Magellan", d_ + "/My POIs/"));
    // D offered its file d.upt, which was written over with the (empty) list after the question.
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(3680) + "\r\n" + app::res_txt(3700, d_ + "/My POIs/d.upt"));
    EXPECT_EQ(dir_.read("D/My POIs/d.upt"), std::string(fmt) + "\r\n$PMGNCMD,END*3D\r\n");
    EXPECT_EQ(app::ini_read("Main", "Drive_mag"), "D");
}

TEST_F(Magellan, PortErrorsAreShownOnceAMissingPortNever) {
    dir_.write("pelmoro.ini", "[Main]\r\nCOM1=/dev/pelmoro-no-such-port\r\n");
    EXPECT_EQ(mag_comm("CMD,VERSION", "VER"), "");
    EXPECT_TRUE(boxes_->asked.empty());
    // A device that is no serial port: its error alone, once until an exchange completes.
    dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + dir_.path() + "\r\n");
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(mag_comm("CMD,VERSION", "VER"), "");
    EXPECT_EQ(mag_comm("CMD,HANDON", ""), "");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbCritical);
    EXPECT_EQ(boxes_->asked[0].text.find(" in "), std::string::npos);
}

TEST_F(Magellan, APortOpenAtAnotherRateIsOpenedAgain) {
    MagellanSim sim;
    verbinden(sim);
    app::state().gps_protokoll = 3;
    EXPECT_EQ(mag_comm("CMD,HANDON", ""), "");
    EXPECT_EQ(garmin().settings(), "19200,n,8,1");
    // Left open by a Garmin exchange at 9600 baud.
    link_oeffnen(false);
    link_oeffnen(true);
    EXPECT_EQ(garmin().settings(), "9600,n,8,1");
    app::state().gps_protokoll = 1;
    EXPECT_EQ(garmin_ident(0), "MERIDIAN GPS");
    EXPECT_EQ(garmin().settings(), "4800,n,8,1");
}
