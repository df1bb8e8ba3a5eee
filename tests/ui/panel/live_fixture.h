#pragma once
// The live position against the simulated receiver: a drawing open over southern Germany,
// the panel loaded, the link on COM1 mapped to the simulator's pty, scripted boxes and a
// clock that runs on in steps of at most 20 ms while every wait still lets the real events
// of the serial port run, so that the program's 2 s and 7 s pass without waiting them out.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/draw_settings.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/projektion_fixture.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "geo/pos_text.h"
#include "gps/state.h"
#include "model/save_commands.h"
#include "platform/events.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "support/garmin_sim.h"
#include "support/sim_pty.h"
#include "support/language_texts.h"
#include "ui/live/live_position.h"
#include "ui/panel/zeich_st.h"

namespace livetest {

// Seconds since 1989-12-31 of 2026-06-15 08:00:00 UTC.
inline constexpr int32_t t0 = 1150444800;

inline double rad(double grad) { return grad * M_PI / 180.0; }
inline int32_t semi(double grad) { return static_cast<int32_t>(std::lround(grad / 180.0 * 2147483648.0)); }

// The scripted clock: Timer() reads jetzt; a sleep moves it on by its time, 20 ms at most
// per call (at least 1 ms); every pump lets the real events run (waiting a millisecond at
// most for one) until nothing is under way between the program and the simulated receivers
// (their answers to what the program sent have come), and then runs jede_runde. So a
// receiver answers at once on this clock, however slow the machine: only a receiver that
// does not answer lets the program's time-outs run out.
class Zeitraffer {
public:
    explicit Zeitraffer(double start = 1000.0) : jetzt(start), start_(start) {
        vorher_ = platform::set_zeit_hooks({[this] { return jetzt; }, [this] { pumpen(); },
                                            [this](int ms) { jetzt += std::clamp(ms, 1, 20) / 1000.0; }});
    }
    ~Zeitraffer() { platform::set_zeit_hooks(std::move(vorher_)); }
    Zeitraffer(const Zeitraffer&) = delete;
    Zeitraffer& operator=(const Zeitraffer&) = delete;

    double vergangen() const { return jetzt - start_; }
    double jetzt;
    std::function<void()> jede_runde;

private:
    void pumpen() {
        const auto liest = [](const std::string& geraet) {
            return gps::garmin().port_open() && gps::garmin().device() == geraet;
        };
        const auto grenze = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            QTimer wecker;
            wecker.setSingleShot(true);
            wecker.start(1);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        } while (!haengt_ && !testsupport::SimPty::alle_ruhig(liest) && std::chrono::steady_clock::now() < grenze);
        if (!haengt_ && std::chrono::steady_clock::now() >= grenze) {
            haengt_ = true;
            ADD_FAILURE() << "the simulated receiver still owes an answer after a minute";
        }
        if (jede_runde) jede_runde();
    }
    bool haengt_ = false;
    double start_;
    platform::ZeitHooks vorher_;
};

class LiveTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        gps::reset_state();
        model::reset_save_state();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        app::AppState& a = app::state();
        a.ini_datei = dir.file("pelmoro.ini");
        a.profil = "Standard";
        a.gps_port = 1;
        a.garmin_CommPort = 1;
        a.fakt_dist = 1000;
        // Munich in the middle of the view.
        box(47.6, 10.5, 48.6, 12.5);
        boxes->on_unexpected = nullptr;
        // The drawing passes the view's moves ask for, and the range redraws, are counted.
        zei_vorher_ = app::register_job("ZEI", [this](const std::string&) { ++durchgaenge; });
        zbe_vorher_ = app::register_job("ZBE", [this](const std::string& p) { bereiche.push_back(p); });
    }
    void TearDown() override {
        scope_.reset();
        app::register_job("ZBE", zbe_vorher_);
        app::register_job("ZEI", zei_vorher_);
        gps::reset_state();
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        draw::track_nachbarn() = draw::TrackNachbarn{};
        model::reset_save_state();
        app::reset_jobs();
        DrawTest::TearDown();
    }
    ui::zeich_st& panel() {
        if (!scope_) scope_ = std::make_unique<ui::ZeichStScope>();
        return scope_->window();
    }
    // COM1 opens the simulator's pty.
    void verbinden(const testsupport::GarminSim& sim) {
        dir.write("pelmoro.ini", "[Main]\r\nCOM1=" + sim.device() + "\r\n");
    }
    // The recording interval by the list's index (0 none, 1 "2 s" ...).
    void intervall(int index) { panel().rec_interv->setCurrentIndex(index); }
    std::vector<std::string> meldungen() {
        std::vector<std::string> v;
        for (const auto& b : boxes->asked) v.push_back(b.text);
        return v;
    }
    // No tracks, the drawing's layout kept.
    static void tracks_leeren() {
        draw::DrawState& d = draw::state();
        d.trackp.clear();
        d.trackp_max = -1;
        d.track_namen.clear();
        d.track_max = -1;
        model::save_state().track_geaendert = false;
    }
    std::string pos_text() { return platform::from_qstring(panel().pos_pos->text()); }

    // Runs the live position until bis() holds (checked at every pump) and then stops it
    // with a second click on the menu item, as the user would; at most grenze seconds of
    // the scripted clock. jede_runde runs at every pump before the test.
    void laufen(Zeitraffer& zeit, const std::function<bool()>& bis, double grenze = 120,
                const std::function<void()>& jede_runde = {}) {
        bool gestoppt = false;
        zeit.jede_runde = [&] {
            if (jede_runde) jede_runde();
            if (gestoppt) return;
            if (bis() || zeit.vergangen() > grenze) {
                gestoppt = true;
                if (zeit.vergangen() > grenze) ADD_FAILURE() << "the live position ran past " << grenze << " s";
                panel().akt_pos_Click();
            }
        };
        panel().akt_pos_Click();
        zeit.jede_runde = nullptr;
    }

    std::unique_ptr<ui::ZeichStScope> scope_;
    int durchgaenge = 0;
    std::vector<std::string> bereiche;

private:
    app::JobFn zei_vorher_, zbe_vorher_;
};

} // namespace livetest
