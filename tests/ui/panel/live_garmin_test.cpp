// The live position by polling the simulated Garmin receiver for its position and clock,
// over the pty and over the in-memory USB transport, and its 2 s rhythm.
#include <QAction>

#include "live_fixture.h"
#include "ui/drawing/zeich.h"
#include "usb_sim.h"

namespace {

using livetest::LiveTest;
using livetest::rad;
using livetest::semi;
using livetest::t0;
using livetest::Zeitraffer;
using testsupport::GarminPacket;
using testsupport::GarminSim;

class LiveGarmin : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        app::state().gps_pos_protokoll = 0;
    }
    // The receiver moves east and its clock follows the scripted clock.
    std::function<void()> unterwegs(GarminSim& sim, Zeitraffer& zeit) {
        return [&sim, &zeit] {
            const double s = std::floor(zeit.vergangen());
            sim.position_setzen(rad(48.1173), rad(11.5167) + s * 1e-6);
            sim.uhr_setzen(t0 + static_cast<int32_t>(s));
        };
    }
    int positionsfragen(const GarminSim& sim) const {
        int n = 0;
        for (const GarminPacket& p : sim.empfangen()) n += p.id == 10 && p.data == testsupport::le16(2);
        return n;
    }
    draw::DrawState& d() { return draw::state(); }
};

TEST_F(LiveGarmin, PollsEveryTwoSecondsWithTheReceiversTime) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    intervall(1);
    Zeitraffer zeit;
    laufen(zeit, [&] { return d().trackp_max >= 4; }, 60, unterwegs(sim, zeit));
    ASSERT_GE(d().trackp_max, 4);
    EXPECT_TRUE(meldungen().empty());
    for (int i = 0; i <= d().trackp_max; ++i) {
        const draw::trackp_rec& p = d().trackp[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        // Every 2 s of the receiver's clock, which counts whole seconds, so that one poll
        // may read it a second early or late; the first exchange opens the port and may take
        // longer than 1.5 s, which starts the rhythm again from there (a longer gap, but the
        // second's rounding holds for it too).
        if (i >= 2) EXPECT_NEAR(p.time - d().trackp[static_cast<size_t>(i) - 1].time, 2, 1);
        if (i == 1) EXPECT_GE(p.time - d().trackp[0].time, 1);
        // The position of the receiver's time (the answers may straddle a second; the radians
        // pass through single precision on the way).
        EXPECT_NEAR(p.lat, semi(48.1173), 40);
        EXPECT_NEAR(p.lon, livetest::semi(11.5167 + (p.time - t0) * 1e-6 * 180 / M_PI), 700);
        EXPECT_EQ(p.alt, ui::keine_hoehe);  // the poll gives no altitude
    }
    const int n = d().trackp_max;
    EXPECT_NEAR(d().trackp[static_cast<size_t>(n)].time - d().trackp[1].time, 2 * (n - 1), 1);
    // One poll per 2 s of the clock.
    EXPECT_NEAR(positionsfragen(sim), zeit.vergangen() / 2, 1.01);
    EXPECT_FALSE(gps::garmin().port_open());
}

TEST_F(LiveGarmin, AnswersThatGiveNoPosition) {
    struct Fall {
        const char* was;
        int kurz;        // Position_Data data bytes (0 all)
        bool uhr;        // the receiver's clock answers
        bool position;   // the receiver has a position
    };
    for (const Fall f : {Fall{"a short answer", 8, true, true}, Fall{"a clock that does not answer", 0, false, true},
                         Fall{"no position", 0, true, false}}) {
        SCOPED_TRACE(f.was);
        tracks_leeren();
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        if (f.position) sim.position_setzen(rad(48.1), rad(11.5));
        if (f.uhr) sim.uhr_setzen(t0);
        sim.position_kurz(f.kurz);
        intervall(1);
        Zeitraffer zeit;
        bool ohne_daten = false;
        laufen(zeit, [&] { return zeit.vergangen() > 7; }, 60,
               [&] { ohne_daten = ohne_daten || pos_text() == app::res_txt(6280, "Garmin"); });
        EXPECT_TRUE(ohne_daten);
        EXPECT_EQ(d().trackp_max, -1);
        EXPECT_EQ(draw::state().zeichnung.akt_pos_alt, -1);
        // It went on polling.
        EXPECT_GE(positionsfragen(sim), 3);
    }
}

TEST_F(LiveGarmin, AZeroPositionIsAFix) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.position_setzen(0, 0);
    sim.uhr_setzen(t0);
    intervall(1);
    Zeitraffer zeit;
    laufen(zeit, [&] { return d().trackp_max >= 0; }, 30);
    ASSERT_EQ(d().trackp_max, 0);
    EXPECT_EQ(d().trackp[0].lat, 0);
    EXPECT_EQ(d().trackp[0].lon, 0);
}

TEST_F(LiveGarmin, PollsOverTheUsbTransportToo) {
    GarminSim sim(testsupport::etrex_legend());
    testsupport::UsbAnschluss usb(&sim);
    intervall(1);
    Zeitraffer zeit;
    laufen(zeit, [&] { return d().trackp_max >= 2; }, 60, unterwegs(sim, zeit));
    ASSERT_GE(d().trackp_max, 2);
    EXPECT_TRUE(meldungen().empty());
    EXPECT_NEAR(d().trackp[2].time - d().trackp[1].time, 2, 1);
    EXPECT_NEAR(d().trackp[0].lat, semi(48.1173), 40);
}

TEST_F(LiveGarmin, TheStopButtonEndsTheLoopAtItsNextCheck) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    Zeitraffer zeit;
    double gestoppt = -1;
    zeit.jede_runde = [&] {
        unterwegs(sim, zeit)();
        if (gestoppt < 0 && zeit.vergangen() > 3) {
            gestoppt = zeit.vergangen();
            panel().pos_ok->click();
        }
    };
    panel().akt_pos_Click();
    zeit.jede_runde = nullptr;
    ASSERT_GE(gestoppt, 0);
    // The pacing wait ends at once.
    EXPECT_LT(zeit.vergangen() - gestoppt, 0.1);
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
    EXPECT_FALSE(panel().akt_pos->isChecked());
    EXPECT_TRUE(panel().zeich_pos->isHidden());
    // Without an interval nothing was recorded and no track name added.
    EXPECT_EQ(d().trackp_max, -1);
    EXPECT_EQ(d().track_max, -1);
}

TEST(GarminTakt, TwoSecondStepsAndRestartsAfterALongExchange) {
    struct Fall {
        const char* was;
        double austausch;  // seconds the exchange took before the pacing
        double ende;       // the clock after the pacing, from the cycle's start
    };
    for (const Fall f : {Fall{"a quick exchange", 0.2, 2.0}, Fall{"an exchange over 1.5 s", 1.7, 1.7 + 2.0},
                         Fall{"the clock far ahead", 15, 15 + 2.0}}) {
        SCOPED_TRACE(f.was);
        platform::ScriptedTime zeit(5000);
        ui::LiveLauf l;
        l.warte_start = zeit.jetzt;
        const double start = zeit.jetzt;
        zeit.jetzt += f.austausch;
        const int16_t stop = 0;
        ui::garmin_takt(l, stop);
        EXPECT_NEAR(zeit.jetzt - start, f.ende, 0.002);
    }
}

}  // namespace

namespace {

// The program's end stops the live position, which waits in a loop of its own.
TEST_F(LiveGarmin, TheProgramsEndEndsTheLivePosition) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.position_setzen(rad(48.1), rad(11.5));
    sim.uhr_setzen(t0);
    intervall(1);
    Zeitraffer zeit;
    bool beendet = false;
    zeit.jede_runde = [&] {
        if (!beendet && zeit.vergangen() > 3) {
            beendet = true;
            ui::zeich_laeufe_beenden();
        }
        if (zeit.vergangen() > 60) {
            ADD_FAILURE() << "the live position ran on";
            panel().akt_pos_Click();
        }
    };
    panel().akt_pos_Click();
    zeit.jede_runde = nullptr;
    EXPECT_TRUE(beendet);
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
    EXPECT_LT(zeit.vergangen(), 10);
}

} // namespace
