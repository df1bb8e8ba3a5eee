// The live position from the NMEA sentences of the simulated receiver over a pty: the
// rates, the receiver's datum, fixes lost and found, the stop, and the faults of the line.
#include <QAction>

#include "app/helpers.h"
#include "draw/projektion.h"
#include "live_fixture.h"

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
    // A batch every second of the scripted clock.
    std::function<void()> sekundentakt(GarminSim& sim, Zeitraffer& zeit, int& gesendet) {
        return [&sim, &zeit, &gesendet] {
            while (zeit.vergangen() >= gesendet + 0.5) {
                ++gesendet;
                sim.nmea_sekunde();
            }
        };
    }
    draw::DrawState& d() { return draw::state(); }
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

}  // namespace
