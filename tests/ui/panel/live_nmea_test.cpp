// The live position from the NMEA sentences of the simulated receiver over a pty: the
// rates, the receiver's datum, fixes lost and found, the stop, and the faults of the line;
// a recording while the user opens or reads a track, or ends the program.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstring>
#include <deque>

#include "app/file_dialog.h"
#include "app/helpers.h"
#include "app/link.h"
#include "app/times.h"
#include "draw/auswert.h"
#include "draw/projektion.h"
#include "draw/zeich_auftrag.h"
#include "engine/zeichnen.h"
#include "formats/track_jobs.h"
#include "gps/link.h"
#include "gps/trk_transfer.h"
#include "gps/wpt_records.h"
#include "gps/wpt_transfer.h"
#include "live_fixture.h"
#include "platform/date.h"
#include "ui/drawing/zeich.h"
#include "ui/main/form1.h"
#include "ui/main/form1_files.h"
#include "ui/main/op.h"
#include "ui/panel/zeich_st_tracks.h"

namespace {

using livetest::LiveTest;
using livetest::rad;
using livetest::semi;
using livetest::t0;
using livetest::Zeitraffer;
using testsupport::GarminSim;

class LiveNmea : public LiveTest {
protected:
    // A receiver at Munich sending NMEA at the rate of protokoll (the program set to the
    // same protocol unless given another), its clock at t0.
    void empfaenger(GarminSim& sim, int16_t protokoll, GarminSim::Nmea n = {}) {
        static const long baud[] = {0, 4800, 9600, 19200, 38400, 57600, 115200, 128000};
        verbinden(sim);
        sim.position_setzen(rad(48.1173), rad(11.5167));
        sim.uhr_setzen(t0);
        if (n.baud == 4800) n.baud = baud[protokoll];
        sim.nmea(n);
        app::state().gps_pos_protokoll = protokoll;
    }
    // A batch every second of the scripted clock (or every abstand seconds).
    std::function<void()> sekundentakt(GarminSim& sim, Zeitraffer& zeit, int& gesendet, double abstand = 1) {
        return [&sim, &zeit, &gesendet, abstand] {
            while (zeit.vergangen() >= abstand * gesendet + 0.5) {
                ++gesendet;
                sim.nmea_sekunde();
            }
        };
    }
    // A u-blox receiver: RMC first, and no datum sentence, so that the third RMC of a run
    // brings message 6276 (answered here).
    GarminSim::Nmea ublox() {
        GarminSim::Nmea n;
        n.rmc_zuerst = true;
        n.datum = "";
        boxes->answer(platform::vbOK);
        return n;
    }
    // True at a pump after which the NMEA reader goes on with the sentences that came: an
    // RMC not yet read waits in the receive buffer, and the clock moved since the pump
    // before (the reader slept, and reads the buffer next).
    static std::function<bool()> vor_dem_lesen(const Zeitraffer& zeit) {
        return [&zeit, vorher = -1.0]() mutable {
            const bool weiter = zeit.jetzt != vorher;
            vorher = zeit.jetzt;
            return weiter && gps::state().comm_puffer.find("RMC,") != std::string::npos;
        };
    }
    // True at a pump while the Garmin poll waits for the position it asked for (the clock
    // is asked after the position has come).
    static std::function<bool()> in_der_abfrage(const GarminSim& sim) {
        return [&sim] {
            int position = 0, uhr = 0;
            for (const testsupport::GarminPacket& p : sim.empfangen()) {
                position += p.id == 10 && p.data == testsupport::le16(2);
                uhr += p.id == 10 && p.data == testsupport::le16(5);
            }
            return position > uhr;
        };
    }
    // A Garmin receiver moving east, its clock following the scripted clock.
    static std::function<void()> unterwegs(GarminSim& sim, const Zeitraffer& zeit) {
        return [&sim, &zeit] {
            const double s = std::floor(zeit.vergangen());
            sim.position_setzen(rad(48.1173), rad(11.5167) + s * 1e-6);
            sim.uhr_setzen(t0 + static_cast<int32_t>(s));
        };
    }
    // An own track file of five points north of Munich.
    std::string track_datei(const std::string& name) {
        tracks_leeren();
        draw::DrawState& dd = draw::state();
        dd.trackp.assign(5, draw::trackp_rec{});
        for (int i = 0; i < 5; ++i) {
            draw::trackp_rec& p = dd.trackp[static_cast<size_t>(i)];
            p.lat = semi(48.3) + 2000 * i;
            p.lon = semi(11.6);
            p.time = t0 - 3600 + 10 * i;
            p.alt = static_cast<int16_t>(500 + i);
            p.colour = 1;
        }
        dd.trackp[0].trk_start = 1;
        dd.trackp[0].seg_start = -1;
        dd.trackp_max = 4;
        dd.track_namen = {name};
        dd.track_max = 0;
        app::AppState& a = app::state();
        a.job_datei = dir.file(name);
        a.track_format = "Track";
        formats::D_T_Schreiben("");
        tracks_leeren();
        return dir.file(name);
    }
    draw::DrawState& d() { return draw::state(); }
};

// The panel's file dialog, answered with the files given.
class Dateiwahl : public app::SelfilImpl {
public:
    explicit Dateiwahl(std::deque<std::string>& antworten) : antworten_(antworten) {}
    std::string show(const app::SelfilAuftrag& a) override {
        app::state().selfil.filform = "PELmoro Track *.t";
        if (antworten_.empty()) {
            ADD_FAILURE() << "file dialog shown unexpectedly: " << a.akt;
            app::state().job_datei.clear();
            return a.akt;
        }
        app::state().job_datei = antworten_.front();
        antworten_.pop_front();
        return a.akt;
    }

private:
    std::deque<std::string>& antworten_;
};

class DateiwahlScope {
public:
    DateiwahlScope() : vorher_(app::set_selfil_impl(std::make_unique<Dateiwahl>(antworten))) {}
    ~DateiwahlScope() { app::set_selfil_impl(std::move(vorher_)); }
    std::deque<std::string> antworten;

private:
    std::unique_ptr<app::SelfilImpl> vorher_;
};

// A job for the time of the test.
class JobScope {
public:
    JobScope(const std::string& code, app::JobFn fn) : code_(code), vorher_(app::register_job(code, std::move(fn))) {}
    ~JobScope() { app::register_job(code_, std::move(vorher_)); }

private:
    std::string code_;
    app::JobFn vorher_;
};

TEST_F(LiveNmea, EachRateGivesFixesMarkerTextAndTheReceiversDatumThenStops) {
    struct Fall {
        int16_t protokoll;
        long baud;
    };
    for (const Fall f : {Fall{1, 4800}, Fall{6, 115200}}) {
        SCOPED_TRACE(f.baud);
        tracks_leeren();
        boxes->asked.clear();
        GarminSim sim(testsupport::etrex_legend());
        empfaenger(sim, f.protokoll);
        intervall(1);  // 2 s, so that the fixes are kept as points
        Zeitraffer zeit;
        int gesendet = 0;
        long rate = 0;
        bool sichtbar = false;
        float x = -100, y = -100;
        laufen(
            zeit, [&] { return d().trackp_max >= 2; }, 60,
            [&, takt = sekundentakt(sim, zeit, gesendet)] {
                takt();
                rate = sim.host_baud();
                sichtbar = sichtbar || !panel().zeich_pos->isHidden();
                x = draw::state().zeichnung.akt_pos_x;
                y = draw::state().zeichnung.akt_pos_y;
            });
        EXPECT_EQ(rate, f.baud);
        EXPECT_TRUE(sichtbar);
        // The datum came with the first batch: no message.
        EXPECT_TRUE(meldungen().empty());
        ASSERT_GE(d().trackp_max, 2);
        const draw::trackp_rec& p = d().trackp[0];
        EXPECT_NEAR(p.lat, semi(48.1173), 25);
        EXPECT_NEAR(p.lon, semi(11.5167), 2000);  // the receiver moves east
        EXPECT_EQ(p.alt, 44);  // 44.5 to the even metre
        // The first RMC of the run is skipped while no datum is known: the first fix is the
        // second second's.
        EXPECT_EQ(p.time, t0 + 1);
        // The marker at the fix's place on the drawing.
        float ex = 0, ey = 0;
        const draw::trackp_rec& l = d().trackp[static_cast<size_t>(d().trackp_max)];
        draw::wgs_to_screen(geo::pos_rec{l.lat, l.lon}, ex, ey, -1);
        EXPECT_NEAR(x, ex, 0.01);
        EXPECT_NEAR(y, ey, 0.01);
        // The position text in the main window's format, with the recording mark.
        const draw::trackp_rec& q = d().trackp[static_cast<size_t>(d().trackp_max)];
        std::string zone, tx, ty;
        geo::pos_text(geo::pos_rec{q.lat, q.lon}, zone, tx, ty, 0, -1);
        // The heading arrow points east.
        EXPECT_GT(draw::state().zeichnung.akt_pos_weg, 0);
        EXPECT_NEAR(draw::state().zeichnung.akt_pos_kurs, M_PI / 2, 0.01);
        // Stopped: the panel hidden, no check mark, the port closed, Garmin framing again.
        EXPECT_TRUE(panel().zeich_pos->isHidden());
        EXPECT_FALSE(panel().akt_pos->isChecked());
        EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
        EXPECT_FALSE(gps::garmin().port_open());
        EXPECT_EQ(gps::state().nmea_live, 0);
        EXPECT_EQ(pos_text(), app::res_txt(6271, ty + "  " + tx));
    }
}

// The unit sends its sentences whether or not the program listens: what it sent before a
// run (before the first one, and in the time between two runs) is not taken for a position
// of the run.
TEST_F(LiveNmea, ARunRecordsNoPositionFromBeforeItsStart) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1);
    intervall(1);  // 2 s, so that the fixes are kept as points
    int vorher = 3;  // seconds the unit sent while no run had the port
    int32_t uhr = t0;
    for (int lauf = 1; lauf <= 2; ++lauf) {
        SCOPED_TRACE(lauf);
        tracks_leeren();
        for (int i = 0; i < vorher; ++i) sim.nmea_sekunde();
        uhr += vorher;  // the unit's clock as the run starts
        Zeitraffer zeit;
        int gesendet = 0;
        laufen(zeit, [&] { return d().trackp_max >= 2; }, 60, sekundentakt(sim, zeit, gesendet));
        ASSERT_GE(d().trackp_max, 2);
        for (int32_t i = 0; i <= d().trackp_max; ++i)
            EXPECT_GE(d().trackp[static_cast<size_t>(i)].time, uhr) << "point " << i;
        EXPECT_FALSE(gps::garmin().port_open());
        uhr += gesendet;
        vorher = 20;  // the time between the runs
    }
}

TEST_F(LiveNmea, WithoutDatumSentenceTheThirdRmcWarnsOnceAndTheMainDatumIsUsed) {
    GarminSim sim(testsupport::etrex_legend());
    GarminSim::Nmea n;
    n.datum = "";
    empfaenger(sim, 1, n);
    intervall(1);
    Zeitraffer zeit;
    int gesendet = 0;
    laufen(zeit, [&] { return d().trackp_max >= 1; }, 60, sekundentakt(sim, zeit, gesendet));
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(6276)});
    ASSERT_GE(d().trackp_max, 1);
    // Two skipped, the third warned and skipped, the fourth the first fix.
    EXPECT_EQ(d().trackp[0].time, t0 + 3);
    EXPECT_NEAR(d().trackp[0].lat, semi(48.1173), 25);
}

TEST_F(LiveNmea, TheReceiversDatumConvertsAndAnUnknownOneIsNamedOnce) {
    struct Fall {
        const char* datum;
        bool bekannt;
        bool verschoben;  // the fix differs from the WGS 84 numbers
    };
    for (const Fall f : {Fall{"WGS84", true, false}, Fall{"N.T.F.", true, true}, Fall{"Potsdam Rauenberg", false, false}}) {
        SCOPED_TRACE(f.datum);
        tracks_leeren();
        boxes->asked.clear();
        GarminSim sim(testsupport::etrex_legend());
        GarminSim::Nmea n;
        n.datum = f.datum;
        empfaenger(sim, 2, n);
        intervall(1);
        Zeitraffer zeit;
        int gesendet = 0;
        laufen(zeit, [&] { return d().trackp_max >= 2; }, 60, sekundentakt(sim, zeit, gesendet));
        if (f.bekannt) EXPECT_TRUE(meldungen().empty());
        else EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(6275, f.datum)});
        ASSERT_GE(d().trackp_max, 0);
        const draw::trackp_rec& p = d().trackp[0];
        const double abstand =
            std::hypot(p.lat - semi(48.1173), p.lon - semi(11.5167 + (p.time - t0) * 1e-6 * 180 / M_PI));
        if (f.verschoben) EXPECT_GT(abstand, 500);
        else EXPECT_LT(abstand, 30);
    }
}

TEST_F(LiveNmea, AFixLostIsShownAsNoDataAfterSevenSecondsAndFoundAgain) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1);
    intervall(1);
    Zeitraffer zeit;
    int gesendet = 0;
    std::vector<std::string> texte;
    bool stumm_gesetzt = false;
    double keine_daten_ab = -1;
    laufen(
        zeit, [&] { return keine_daten_ab >= 0 && d().trackp_max >= 3; }, 90,
        [&, takt = sekundentakt(sim, zeit, gesendet)] {
            if (!stumm_gesetzt && d().trackp_max >= 0) {
                GarminSim::Nmea n;
                n.stumm = 12;
                sim.nmea(n);
                stumm_gesetzt = true;
            }
            takt();
            const std::string t = pos_text();
            if (texte.empty() || texte.back() != t) texte.push_back(t);
            if (keine_daten_ab < 0 && t == app::res_txt(6280, "NMEA")) keine_daten_ab = zeit.vergangen();
        });
    // The wait gives up 7 s after the last fix, and the marker is stale meanwhile.
    ASSERT_GE(keine_daten_ab, 0);
    EXPECT_GT(keine_daten_ab, 7.5);
    EXPECT_LT(keine_daten_ab, 10.5);
    // The fixes after the silence go on in the same track and segment (a cycle without data
    // takes no part in the recording).
    ASSERT_GE(d().trackp_max, 3);
    int segmente = 0;
    for (int i = 0; i <= d().trackp_max; ++i) segmente += d().trackp[static_cast<size_t>(i)].seg_start != 0;
    EXPECT_EQ(d().trackp[0].trk_start, 2);
    EXPECT_EQ(d().trackp[static_cast<size_t>(d().trackp_max)].trk_start, 0);
    EXPECT_EQ(segmente, 1);
    EXPECT_NE(std::find(texte.begin(), texte.end(), app::res_txt(6280, "NMEA")), texte.end());
    EXPECT_NE(texte.back(), app::res_txt(6280, "NMEA"));
}

// A fault of the line: what the receiver sends, the program's rate (0: the receiver's),
// and whether fixes still come through, no data is shown, or the fixes are void.
enum class Ausgang { fixes, keine_daten, ungueltig };
struct Leitungsfehler {
    const char* was;
    GarminSim::Nmea n;
    int16_t programm_protokoll;
    Ausgang ausgang;
};

GarminSim::Nmea mit(const std::function<void(GarminSim::Nmea&)>& f) {
    GarminSim::Nmea n;
    f(n);
    return n;
}

class LiveNmeaFehler : public LiveNmea {
protected:
    void pruefen(const std::vector<Leitungsfehler>& faelle) {
        for (const Leitungsfehler& f : faelle) {
            SCOPED_TRACE(f.was);
            tracks_leeren();
            boxes->asked.clear();
            GarminSim sim(testsupport::etrex_legend());
            empfaenger(sim, 1, f.n);
            if (f.programm_protokoll) app::state().gps_pos_protokoll = f.programm_protokoll;
            intervall(1);
            panel().pos_pos->clear();
            Zeitraffer zeit;
            int gesendet = 0;
            bool ohne_daten = false, stale = false;
            laufen(
                zeit,
                [&] {
                    switch (f.ausgang) {
                    case Ausgang::fixes: return d().trackp_max >= 2;
                    case Ausgang::keine_daten: return ohne_daten;
                    case Ausgang::ungueltig: return zeit.vergangen() > 9;
                    }
                    return true;
                },
                60,
                [&, takt = sekundentakt(sim, zeit, gesendet)] {
                    takt();
                    ohne_daten = ohne_daten || pos_text() == app::res_txt(6280, "NMEA");
                    stale = stale || draw::state().zeichnung.akt_pos_alt == -1;
                });
            EXPECT_TRUE(meldungen().empty());
            if (f.ausgang == Ausgang::fixes) {
                ASSERT_GE(d().trackp_max, 2);
                EXPECT_NEAR(d().trackp[0].lat, semi(48.1173), 25);
            } else {
                EXPECT_EQ(d().trackp_max, -1);
                EXPECT_EQ(ohne_daten, f.ausgang == Ausgang::keine_daten);
                EXPECT_TRUE(stale);
            }
            // The loop ended by the stop, not by an error.
            EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
        }
    }
};

TEST_F(LiveNmeaFehler, FaultsThatLetTheFixesThrough) {
    pruefen({
        {"wrong checksums", mit([](auto& n) { n.pruefsumme_falsch = 3; }), 0, Ausgang::fixes},
        {"void fixes", mit([](auto& n) { n.ungueltig = 3; }), 0, Ausgang::fixes},
        {"a receiver with several satellite systems", mit([](auto& n) { n.talker = "GN"; }), 0, Ausgang::fixes},
    });
}

TEST_F(LiveNmeaFehler, NoiseAndBatchesSplitAtEveryByte) {
    pruefen({
        {"garbage before every batch", mit([](auto& n) { n.muell = std::string("\x01\x10\xFF$GPR*\r\n,,", 12); }), 0,
         Ausgang::fixes},
        {"batches split at every byte", mit([](auto& n) { n.stueckeln = 1; }), 0, Ausgang::fixes},
    });
}

TEST_F(LiveNmeaFehler, FaultsThatGiveNoFixNeverEndTheLivePosition) {
    pruefen({
        {"sentences without checksum", mit([](auto& n) { n.stern_fehlt = true; }), 0, Ausgang::keine_daten},
        {"the port at another rate", GarminSim::Nmea{}, 2, Ausgang::keine_daten},
        // A void fix starts the 7 s wait again: the marker stays stale.
        {"a time field that is no number", mit([](auto& n) { n.feld_ersatz = "12a456"; }), 0, Ausgang::ungueltig},
    });
}

TEST_F(LiveNmea, TheDateChangeAtMidnightKeepsTheTimesInStep) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1);
    // 2026-12-31 23:59:56 UTC: the batches cross into the new year.
    sim.uhr_setzen(t0 + 17337596);
    intervall(1);
    Zeitraffer zeit;
    int gesendet = 0;
    laufen(zeit, [&] { return d().trackp_max >= 4; }, 60, sekundentakt(sim, zeit, gesendet));
    ASSERT_GE(d().trackp_max, 4);
    for (int i = 1; i <= d().trackp_max; ++i) {
        const int32_t dt = d().trackp[static_cast<size_t>(i)].time - d().trackp[static_cast<size_t>(i) - 1].time;
        EXPECT_EQ(dt, 2) << i;
    }
}

TEST_F(LiveNmea, NmeaOverUsbIsRefused) {
    app::state().gps_pos_protokoll = 1;
    app::state().gps_port = 100;
    panel().akt_pos_Click();
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(1125)});
    EXPECT_FALSE(panel().akt_pos->isChecked());
    EXPECT_TRUE(panel().zeich_pos->isHidden());
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
}

TEST_F(LiveNmea, APortThatCannotOpenIsSaidPlainly) {
    dir.write("pelmoro.ini", "[Main]\r\nCOM1=" + dir.file("nothing-here") + "\r\n");
    app::state().gps_pos_protokoll = 1;
    Zeitraffer zeit;
    panel().akt_pos_Click();
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_NE(meldungen()[0].find("nothing-here"), std::string::npos);
    EXPECT_NE(meldungen()[0].find("4800,n,8,1"), std::string::npos);
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
    EXPECT_EQ(gps::state().nmea_live, 0);
}

TEST_F(LiveNmea, The128000RateRunsOrIsRefusedWithAMessage) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 7);
    intervall(1);
    Zeitraffer zeit;
    int gesendet = 0;
    laufen(zeit, [&] { return d().trackp_max >= 1 || !boxes->asked.empty() || zeit.vergangen() > 12; }, 60,
           sekundentakt(sim, zeit, gesendet));
    if (boxes->asked.empty()) {
        EXPECT_GE(d().trackp_max, 1);
    } else {
        // The port took no such rate: the message names the port and the settings.
        EXPECT_NE(meldungen()[0].find("128000,n,8,1"), std::string::npos);
        EXPECT_EQ(d().trackp_max, -1);
    }
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
}

TEST_F(LiveNmea, AnOpenPortGetsTheNmeaRate) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 6);
    // The Garmin link left the port open at 9600.
    platform::SerialControl& c = gps::garmin();
    c.set_settings("9600,n,8,1");
    c.set_device(sim.device());
    c.set_port_open(true);
    ASSERT_EQ(sim.host_baud(), 9600);
    Zeitraffer zeit;
    long rate = 0;
    laufen(zeit, [&] { return zeit.vergangen() > 1; }, 60, [&] { rate = sim.host_baud(); });
    EXPECT_EQ(rate, 115200);
}

TEST_F(LiveNmea, ARecordedPointTakesTheAltitudeOfTheGgaOfItsOwnTime) {
    struct Fall {
        const char* was;
        bool rmc_zuerst;
        int gga_versatz;  // seconds between the GGA's time and its RMC's
        bool hoehe;       // the points get the altitude of their own second
    };
    for (const Fall f : {Fall{"GGA before RMC", false, 0, true}, Fall{"RMC first (u-blox)", true, 0, true},
                         Fall{"a GGA of another time", true, -1, false}}) {
        SCOPED_TRACE(f.was);
        tracks_leeren();
        boxes->asked.clear();
        GarminSim sim(testsupport::etrex_legend());
        GarminSim::Nmea n = f.rmc_zuerst ? ublox() : GarminSim::Nmea{};
        // Climbing 3 m every second from 100 m, so that each second has its own altitude.
        n.hoehe = 100;
        n.steigen_pro_s = 3;
        n.gga_versatz = f.gga_versatz;
        empfaenger(sim, 1, n);
        intervall(1);
        Zeitraffer zeit;
        int gesendet = 0;
        // The altitudes the statistics showed for the newest point while it was current.
        std::vector<std::string> gezeigt;
        const std::string hoehe = app::res_txt(2345) + ":";
        laufen(zeit, [&] { return d().trackp_max >= 3; }, 60, [&, takt = sekundentakt(sim, zeit, gesendet)] {
            takt();
            const draw::AuswBox& box = draw::auswert_panel().Ausw;
            for (int16_t z = 0; z < box.zeilen(); ++z) {
                const std::string t = box.zeile_text(z);
                if (t.rfind(hoehe, 0) == 0 && (gezeigt.empty() || gezeigt.back() != t)) gezeigt.push_back(t);
            }
        });
        ASSERT_GE(d().trackp_max, 3);
        if (f.hoehe) {
            for (int i = 1; i < d().trackp_max; ++i) {
                const std::string wert = std::to_string(d().trackp[static_cast<size_t>(i)].alt) + " m";
                EXPECT_TRUE(std::any_of(gezeigt.begin(), gezeigt.end(),
                                        [&](const std::string& t) { return t.find(wert) != std::string::npos; }))
                    << wert;
            }
        } else {
            EXPECT_TRUE(gezeigt.empty());
        }
        // The last point's GGA may still have been on its way at the stop.
        for (int i = 0; i < d().trackp_max; ++i) {
            const draw::trackp_rec& p = d().trackp[static_cast<size_t>(i)];
            SCOPED_TRACE(i);
            EXPECT_EQ(p.alt, f.hoehe ? 100 + 3 * (p.time - t0) : ui::keine_hoehe);
        }
        EXPECT_EQ(meldungen().size(), f.rmc_zuerst ? 1u : 0u);
    }
}

TEST_F(LiveNmea, EachRecordedPointShowsItsRunningDistanceAndTimeAtOnce) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1, ublox());
    intervall(1);
    Zeitraffer zeit;
    int gesendet = 0;
    // The running values each point had, and the statistics line, when it became current.
    struct Gesehen {
        float dist;
        int32_t zeit;
        std::string zeile;
    };
    std::vector<Gesehen> gesehen;
    const std::string laufend = app::res_txt(4611);
    laufen(zeit, [&] { return d().trackp_max >= 3; }, 60, [&, takt = sekundentakt(sim, zeit, gesendet)] {
        takt();
        const int32_t n = d().trackp_max;
        if (n < 0 || static_cast<int32_t>(gesehen.size()) > n) return;
        const draw::trackp_rec& p = d().trackp[static_cast<size_t>(n)];
        const draw::AuswBox& box = draw::auswert_panel().Ausw;
        std::string zeile;
        for (int16_t z = 0; z < box.zeilen(); ++z)
            if (box.zeile_text(z).rfind(laufend, 0) == 0) zeile = box.zeile_text(z);
        gesehen.push_back({p.cum_dist, p.cum_time, zeile});
    });
    ASSERT_GE(gesehen.size(), 4u);
    double summe = 0;
    for (size_t i = 0; i < gesehen.size(); ++i) {
        SCOPED_TRACE(i);
        const draw::trackp_rec& p = d().trackp[i];
        if (i > 0) {
            // Great-circle steps on the sphere of the mean earth radius (km).
            const draw::trackp_rec& v = d().trackp[i - 1];
            const auto r = [](int32_t s) { return s * M_PI / 2147483648.0; };
            const double dl = r(p.lon) - r(v.lon), b1 = r(v.lat), b2 = r(p.lat);
            const double h = std::pow(std::sin((b2 - b1) / 2), 2) + std::cos(b1) * std::cos(b2) * std::pow(std::sin(dl / 2), 2);
            summe += 2 * 6371.0 * std::asin(std::sqrt(h));
        }
        EXPECT_NEAR(gesehen[i].dist, summe, 0.005 * summe + 1e-6);
        EXPECT_EQ(gesehen[i].zeit, p.time - d().trackp[0].time);
        EXPECT_EQ(gesehen[i].zeile.substr(0, laufend.size()), laufend);
        EXPECT_NE(gesehen[i].zeile.find(app::duration_text(p.time - d().trackp[0].time, false)), std::string::npos)
            << gesehen[i].zeile;
    }
    EXPECT_GT(gesehen.back().dist, 0.01f);
}

TEST_F(LiveNmea, ATrackOpenedDuringARecordingGetsNoLivePoint) {
    const std::string datei = track_datei("held.t");
    std::vector<draw::trackp_rec> im_file;
    struct Fall {
        const char* was;
        bool nmea;
    };
    for (const Fall f : {Fall{"NMEA, RMC first", true}, Fall{"the Garmin poll", false}}) {
        SCOPED_TRACE(f.was);
        tracks_leeren();
        boxes->asked.clear();
        GarminSim sim(testsupport::etrex_legend());
        if (f.nmea) {
            empfaenger(sim, 1, ublox());
        } else {
            verbinden(sim);
            app::state().gps_pos_protokoll = 0;
        }
        intervall(1);
        boxes->answer(platform::vbNo);  // the recorded track is not saved
        boxes->answer(platform::vbNo);  // the file replaces it
        DateiwahlScope wahl;
        wahl.antworten.push_back(datei);
        JobScope t_o("T_O", [](const std::string&) { formats::D_T_Lesen_click(0); });
        Zeitraffer zeit;
        int gesendet = 0;
        bool geoeffnet = false;
        const std::function<bool()> jetzt_oeffnen = f.nmea ? vor_dem_lesen(zeit) : in_der_abfrage(sim);
        // A fix every 2 s, so that each one is due for the recording.
        const std::function<void()> receiver = f.nmea ? sekundentakt(sim, zeit, gesendet, 2) : unterwegs(sim, zeit);
        laufen(zeit, [&] { return geoeffnet; }, 60, [&] {
            receiver();
            if (!geoeffnet && d().trackp_max >= 1 && jetzt_oeffnen()) {
                geoeffnet = true;
                panel().Track_datei_lesen->trigger();
            }
        });
        ASSERT_TRUE(geoeffnet);
        // The opened file's track as it is in the file: no live point, not changed.
        EXPECT_EQ(d().trackp_max, 4);
        EXPECT_EQ(d().track_namen, std::vector<std::string>{"held.t"});
        for (int i = 0; i <= std::min(d().trackp_max, 4); ++i)
            EXPECT_EQ(d().trackp[static_cast<size_t>(i)].alt, 500 + i) << i;
        EXPECT_FALSE(model::save_state().track_geaendert);
        EXPECT_EQ(app::state().track_datei, datei);
        EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
        EXPECT_EQ(meldungen().back(), app::res_txt(1290, "held.t " + app::res_txt(3730)));
    }
}

TEST_F(LiveNmea, TheProgramsEndDuringARecordingSavesTheTrackAsItStays) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1, ublox());
    intervall(1);
    app::AppState& a = app::state();
    a.track_datei = dir.file("live.t");
    a.track_format = "Track";
    JobScope t_c("T_C", [](const std::string& p) { formats::D_T_Schreiben(p); });
    JobScope cle("CLE", [](const std::string&) {});
    ui::Form1 haupt;
    int beendet = 0;
    haupt.programm_ende = [&beendet] { ++beendet; };
    ui::form1_nachbarn().laeufe_beenden = ui::zeich_laeufe_beenden;
    boxes->answer(platform::vbYes);  // save the recorded track first
    Zeitraffer zeit;
    int gesendet = 0;
    bool ende = false;
    const std::function<bool()> jetzt = vor_dem_lesen(zeit);
    // A fix every 2 s, so that each one is due for the recording.
    laufen(zeit, [&] { return ende; }, 60, [&, takt = sekundentakt(sim, zeit, gesendet, 2)] {
        takt();
        if (!ende && d().trackp_max >= 1 && jetzt()) {
            ende = true;
            EXPECT_TRUE(haupt.Form_QueryUnload());
        }
    });
    ui::form1_nachbarn().laeufe_beenden = nullptr;
    ASSERT_TRUE(ende);
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(meldungen(), (std::vector<std::string>{app::res_txt(6276), app::res_txt(1060, "live.t")}));
    EXPECT_FALSE(a.zeich_einst.akt_pos_aktiv);
    // What the program saved is the whole track: nothing came after the save.
    EXPECT_FALSE(model::save_state().track_geaendert);
    const std::vector<draw::trackp_rec> gehalten(d().trackp.begin(), d().trackp.begin() + d().trackp_max + 1);
    tracks_leeren();
    a.job_datei = dir.file("live.t");
    a.track_format = "Track";
    formats::D_T_Lesen_click(0);
    ASSERT_EQ(d().trackp_max + 1, static_cast<int32_t>(gehalten.size()));
    EXPECT_EQ(d().trackp[gehalten.size() - 1].time, gehalten.back().time);
}

TEST_F(LiveNmea, AReceiverReadDuringAnNmeaRecordingLeavesTheNmeaModeFirst) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1, ublox());
    // The receiver's track log: three points of today (the clock stands, so that the day
    // cannot turn before the read).
    platform::FesteUhr uhr(1623752430.0);
    const int32_t heute = static_cast<int32_t>((std::floor(platform::NowUtc()) - app::zeit_basis) * 86400 + 36000);
    std::vector<testsupport::GarminPacket> trk = {
        {99, std::string("\x01\x05", 2) + "ACTIVE LOG" + std::string(1, '\0')}};
    for (int i = 0; i < 3; ++i) {
        std::string data;
        const auto le32 = [](int32_t v) {
            std::string b(4, '\0');
            for (int k = 0; k < 4; ++k) b[static_cast<size_t>(k)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
            return b;
        };
        const float hoehe = 700.0f + static_cast<float>(i);
        uint32_t hu = 0;
        std::memcpy(&hu, &hoehe, 4);
        data = le32(semi(47.5) + 3000 * i) + le32(semi(11.0)) + le32(heute + 5 * i) + le32(static_cast<int32_t>(hu)) +
               std::string("\x51\x59\x04\x69", 4) + std::string(1, '\0');
        trk.push_back({34, data});
    }
    sim.tracks_setzen(trk);
    gps::jobs_installieren();
    gps::link_installieren();
    gps::trk_nachbarn().seltrack_zeigen = [](gps::SelTrackListe& l) { l.gewaehlt.assign(l.gewaehlt.size(), true); };
    intervall(1);
    boxes->answer(platform::vbNo);  // the receiver's track replaces the recorded one
    boxes->answer(platform::vbNo);  // which is not saved
    Zeitraffer zeit;
    int gesendet = 0;
    bool gelesen = false;
    bool lesen = false;
    long rate = 0;
    laufen(zeit, [&] { return gelesen; }, 90, [&, takt = sekundentakt(sim, zeit, gesendet)] {
        // The receiver answers the read; it sends no sentences meanwhile.
        if (!lesen) takt();
        if (lesen) rate = std::max(rate, sim.host_baud());
        if (!lesen && d().trackp_max >= 1) {
            lesen = true;
            panel().Track_Garmin_lesen->trigger();
            gelesen = true;
        }
    });
    gps::trk_nachbarn() = gps::TrkNachbarn{};
    app::set_link_oeffnen(nullptr);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(meldungen(),
              (std::vector<std::string>{app::res_txt(6276), app::res_txt(1290, app::res_txt(9291, "GPS")),
                                        app::res_txt(1060, app::res_txt(8276))}));
    // The receiver's three points, at the Garmin rate, and no live point after them.
    ASSERT_EQ(d().trackp_max, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d().trackp[static_cast<size_t>(i)].alt, 700 + i) << i;
    EXPECT_EQ(d().track_namen, std::vector<std::string>{"(GPS)"});
    EXPECT_EQ(rate, 9600);
    EXPECT_EQ(gps::state().nmea_live, 0);
    EXPECT_FALSE(gps::garmin().port_open());
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
}

// A unit set to NMEA output does not speak the Garmin protocol: the panel's read during a
// recording says so, and the status window still says it after the live position ended.
TEST_F(LiveNmea, APanelReadFromAUnitThatOnlySendsNmeaSaysNoReceiverAnswers) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1, ublox());
    GarminSim::Fehler f;
    f.stumm_ab = 0;
    sim.fehler(f);
    gps::jobs_installieren();
    gps::link_installieren();
    ui::port_freigabe_installieren();
    intervall(1);
    boxes->answer(platform::vbYes);  // the receiver's track joins the recorded one
    Zeitraffer zeit;
    int gesendet = 0;
    bool gelesen = false;
    int32_t punkte = -2;
    laufen(zeit, [&] { return gelesen; }, 90, [&, takt = sekundentakt(sim, zeit, gesendet)] {
        takt();
        if (!gelesen && d().trackp_max >= 1) {
            gelesen = true;
            punkte = d().trackp_max;
            panel().Track_Garmin_lesen->trigger();
        }
    });
    app::set_port_freigeben(nullptr);
    app::set_link_oeffnen(nullptr);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(meldungen(), (std::vector<std::string>{app::res_txt(6276), app::res_txt(1290, app::res_txt(9291, "GPS"))}));
    // The recording ended with the read and kept its points; the status window says what
    // the read found, also after the live position's end redrew the marked range.
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
    EXPECT_EQ(d().trackp_max, punkte);
    EXPECT_FALSE(bereiche.empty());
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(1110));
    EXPECT_TRUE(app::headless_job_windows().op2_sichtbar);
}

// A receiver command of the main window during a recording: the recording ends, the job
// gets the port in Garmin framing, and no point is recorded after it.
TEST_F(LiveNmea, AMainWindowWaypointReadDuringAnNmeaRecordingEndsTheRecordingFirst) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1, ublox());
    std::vector<std::string> wpt;
    for (int i = 0; i < 3; ++i) {
        model::wayp_rec w;
        w.name = "WP" + std::to_string(i);
        w.lat = semi(47.5) + 1000 * i;
        w.lon = semi(11.0);
        wpt.push_back(gps::wpt_kodieren(w, 108, false));
    }
    sim.wegpunkte_setzen(wpt);
    gps::jobs_installieren();
    gps::link_installieren();
    ui::port_freigabe_installieren();
    intervall(1);
    boxes->answer(platform::vbNo);  // the routes are not read after the waypoints
    Zeitraffer zeit;
    int gesendet = 0;
    bool gelesen = false, zurueck = false, danach_aktiv = false;
    int32_t punkte = -2;
    double gelesen_um = 0;
    laufen(zeit, [&] { return zurueck && zeit.vergangen() > gelesen_um + 10; }, 90,
           [&, takt = sekundentakt(sim, zeit, gesendet)] {
               takt();
               if (zurueck && app::state().zeich_einst.akt_pos_aktiv) danach_aktiv = true;
               if (!gelesen && d().trackp_max >= 1) {
                   gelesen = true;
                   punkte = d().trackp_max;
                   ui::Wayp_Garmin_lesen_Click();
                   zurueck = true;
                   gelesen_um = zeit.vergangen();
               }
           });
    app::set_port_freigeben(nullptr);
    app::set_link_oeffnen(nullptr);
    ASSERT_TRUE(gelesen);
    EXPECT_FALSE(danach_aktiv) << "the live position went on after the read";
    ASSERT_EQ(model::state().wayp_max, 2) << app::headless_job_windows().op2_anz;
    EXPECT_EQ(model::state().wayp[0].name, "WP0");
    EXPECT_EQ(d().trackp_max, punkte);
    EXPECT_EQ(gps::state().nmea_live, 0);
    EXPECT_FALSE(gps::garmin().port_open());
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
    EXPECT_TRUE(panel().zeich_pos->isHidden());
    EXPECT_FALSE(panel().akt_pos->isChecked());
}

// The status window of a receiver job that ended the live position says so in its first
// line; the same job when no live position runs says nothing of it.
TEST_F(LiveNmea, AReceiverJobThatEndsTheLivePositionSaysSoInTheStatusWindow) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1, ublox());
    ui::port_freigabe_installieren();
    std::vector<std::string> hinweise;
    JobScope w_l("W_L", [&](const std::string&) {
        hinweise.push_back(app::job_windows().op2_hinweis_text());
        app::op2_anz(app::res_txt(1110));
    });
    intervall(1);
    Zeitraffer zeit;
    int gesendet = 0;
    bool gestartet = false, gestoppt = false;
    // The job ends the run; the run is stopped by hand only when it goes on too long.
    zeit.jede_runde = [&, takt = sekundentakt(sim, zeit, gesendet)] {
        takt();
        if (!gestartet && d().trackp_max >= 1) {
            gestartet = true;
            app::job_starten("W_L");
        }
        if (!gestoppt && zeit.vergangen() > 90) {
            gestoppt = true;
            ADD_FAILURE() << "the live position ran on after the receiver job";
            panel().akt_pos_Click();
        }
    };
    panel().akt_pos_Click();
    zeit.jede_runde = nullptr;
    EXPECT_TRUE(gestartet);
    app::job_starten("W_L");
    app::set_port_freigeben(nullptr);
    EXPECT_EQ(hinweise, (std::vector<std::string>{app::res_txt(app::txt_live_beendet), ""}));
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(1110));
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
}

// A stop request that comes while the view is redrawn for a fix (events run during the
// redraw; here a receiver command frees the port) leaves that fix unrecorded.
TEST_F(LiveNmea, AStopDuringTheRedrawForAFixRecordsNoPoint) {
    GarminSim sim(testsupport::etrex_legend());
    empfaenger(sim, 1, ublox());
    // Near the top of the view: the first fix moves the view.
    sim.position_setzen(rad(48.55), rad(11.5167));
    ui::port_freigabe_installieren();
    int redraws = 0;
    JobScope zei("ZEI", [&](const std::string&) {
        ++redraws;
        app::port_freigeben();
    });
    intervall(1);
    Zeitraffer zeit;
    int gesendet = 0;
    laufen(zeit, [&] { return redraws > 0 && zeit.vergangen() > 20; }, 60, sekundentakt(sim, zeit, gesendet));
    app::set_port_freigeben(nullptr);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(d().trackp_max, -1);
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
}

// The view follows a receiver that drives away from the held track: every redraw shows a
// stretch of land with no track point in it, yet the live marker is there, so no drawing
// pass asks whether to switch to the overview (a question would hold up the loop).
TEST_F(LiveNmea, TheFollowedViewWithNothingButTheMarkerAsksNothing) {
    // A short track north of Munich, drawn in the overview by real drawing passes, which
    // are counted, in a fresh drawing window.
    engine::reset_state();
    if (ui::zeich_vorhanden()) delete &ui::zeich_fenster();
    engine::zei_registrieren();
    const app::JobFn zeichnen = app::register_job("ZEI", nullptr);
    int passes = 0;
    JobScope zei("ZEI", [&](const std::string& t) {
        ++passes;
        zeichnen(t);
    });
    tracks_leeren();
    for (int i = 0; i < 5; ++i) {
        draw::trackp_rec p;
        p.lat = semi(48.3) + 2000 * i;
        p.lon = semi(11.6);
        p.time = t0 - 3600 + 10 * i;
        p.colour = 1;
        p.trk_start = i == 0 ? 1 : 0;
        p.seg_start = i == 0 ? -1 : 0;
        d().trackp.push_back(p);
    }
    d().trackp_max = 4;
    d().track_namen = {"Nord"};
    d().track_max = 0;
    app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
    st.zeigen_t.value = 1;
    st.gesamt_t.value = 1;
    st.Massstab_akt = {true, false, false};
    ui::zeich& z = ui::zeich_fenster();
    z.resize(600, 420);
    z.show();
    app::state().zeich_einst.zeich_status = 2;
    int16_t modus = 0;
    draw::zeich_auftrag(modus);
    const int32_t massstab = static_cast<int32_t>(d().zeichnung.massstab);
    ASSERT_GT(massstab, 0);
    // The receiver 20 km away, moving east a quarter of the view in a few seconds.
    GarminSim sim(testsupport::etrex_legend());
    GarminSim::Nmea n = ublox();
    n.ost_rad_pro_s = 3e-5;
    empfaenger(sim, 1, n);
    passes = 0;
    Zeitraffer zeit;
    int gesendet = 0;
    laufen(zeit, [&] { return gesendet >= 30; }, 60, sekundentakt(sim, zeit, gesendet));
    const std::vector<std::string> m = meldungen();
    EXPECT_EQ(std::count(m.begin(), m.end(), app::res_txt(5185)), 0);
    // The view moved with the receiver several times, at the scale of the overview, and
    // holds its last position.
    EXPECT_GE(passes, 3);
    EXPECT_TRUE(st.Massstab_akt[2]);
    EXPECT_NEAR(d().zeichnung.massstab, massstab, 500);
    const double lon = sim.position().second / M_PI * 2147483648.0;
    EXPECT_GT(lon, geo::state().box_min.lon);
    EXPECT_LT(lon, geo::state().box_max.lon);
    delete &ui::zeich_fenster();
    engine::reset_state();
}

// The panel's GPS menu opened with the mouse while the position leaves the middle of the
// view: the redraw that follows the position shows the operations window, and a window
// shown closes an open menu, so the pan waits until the menu has closed. A click on the
// menu's item then works (here it stops the live position); a menu closed without a choice
// lets the view follow at the next fix.
TEST_F(LiveNmea, AMenuOpenedDuringTheRunStaysOpenForItsClick) {
    struct Fall {
        const char* was;
        bool waehlen;  // the user clicks the item; else closes the menu with Escape
    };
    for (const Fall f : {Fall{"the item clicked", true}, Fall{"the menu closed without a choice", false}}) {
        SCOPED_TRACE(f.was);
        ui::JobWindowsScope fenster; // the redraw runs in the operations window, shown modally
        JobScope zei("ZEI", [&](const std::string&) { ++durchgaenge; });
        durchgaenge = 0;
        box(47.6, 10.5, 48.6, 12.5);
        ui::zeich_st& p = panel();
        p.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        GarminSim sim(testsupport::etrex_legend());
        empfaenger(sim, 1, ublox());
        // In the middle of the view, then near its right edge.
        const draw::Zeichnung& zn = d().zeichnung;
        geo::pos_rec mitte, rand;
        draw::xy_to_wgs(zn.feld_breite / 2, zn.feld_hoehe / 2, mitte, 0);
        draw::xy_to_wgs(0.9f * zn.feld_breite, zn.feld_hoehe / 2, rand, 0);
        const auto hin = [&](const geo::pos_rec& q) {
            sim.position_setzen(q.lat * M_PI / 2147483648.0, q.lon * M_PI / 2147483648.0);
        };
        hin(mitte);
        Zeitraffer zeit;
        int gesendet = 0;
        const std::function<void()> takt = sekundentakt(sim, zeit, gesendet);
        int schritt = 0, fixe = 0, durchgaenge_offen = -1;
        std::string text;
        QPoint punkt; // the item's place on the screen
        double geklickt = 0;
        bool rueckfall = false;
        laufen(
            zeit,
            [&] {
                // The stop of the test itself, should the click not take.
                if (schritt == 2 && zeit.jetzt > geklickt + 6) rueckfall = true;
                return rueckfall;
            },
            60,
            [&] {
                takt();
                if (pos_text() != text) {
                    text = pos_text();
                    ++fixe;
                }
                if (schritt == 0 && fixe >= 2 && durchgaenge == 0) {
                    // The user opens the menu, and the receiver leaves the middle.
                    QMenuBar* leiste = p.menue;
                    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(p.gar->menuAction()).center());
                    if (!p.gar->isVisible()) ADD_FAILURE() << "the menu did not open";
                    punkt = p.gar->mapToGlobal(p.gar->actionGeometry(p.akt_pos).center());
                    hin(rand);
                    fixe = 0;
                    schritt = 1;
                } else if (schritt == 1 && fixe >= 3) {
                    // Three fixes later the user acts where the item was.
                    durchgaenge_offen = durchgaenge;
                    EXPECT_TRUE(p.gar->isVisible());
                    if (f.waehlen) {
                        QWidget* ziel = p.gar->isVisible() ? static_cast<QWidget*>(p.gar) : &p;
                        QTest::mouseClick(ziel, Qt::LeftButton, {}, ziel->mapFromGlobal(punkt));
                        geklickt = zeit.jetzt;
                        schritt = 2;
                    } else {
                        if (p.gar->isVisible()) QTest::keyClick(p.gar, Qt::Key_Escape);
                        fixe = 0;
                        schritt = 3;
                    }
                } else if (schritt == 3 && fixe >= 2) {
                    // Two fixes after the menu closed.
                    geklickt = zeit.jetzt;
                    schritt = 2;
                    rueckfall = true;
                }
            });
        if (p.gar->isVisible()) p.gar->hide();
        EXPECT_EQ(durchgaenge_offen, 0) << "a redraw ran while the menu was open";
        if (f.waehlen) {
            EXPECT_FALSE(rueckfall) << "the click on the item did nothing";
        } else {
            EXPECT_GE(durchgaenge, 1) << "the view did not follow after the menu closed";
            EXPECT_NEAR((geo::state().box_min.lon + geo::state().box_max.lon) / 2.0, rand.lon, 200000);
        }
        EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
    }
}

}  // namespace
