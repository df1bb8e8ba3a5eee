// The track playback on the Edit Track panel, run on the scripted clock: per point and in
// real time, the countdown, the pause label, the gliding marker, stopping and restarting it,
// the current point and the speed changed while it waits, points without time, and an error
// that ends it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/draw_settings.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "support/language_texts.h"
#include "platform/error.h"
#include "platform/text.h"
#include "photo/foto_zeit.h"
#include "ui/base/translation.h"
#include "ui/drawing/foto_zeigen.h"
#include "ui/drawing/zeich.h"
#include "ui/panel/zeich_st_play.h"
#include "zeich_st_edit_fixture.h"

namespace {

constexpr int32_t t0 = 1150444800;  // a time stamp in 2026
constexpr double start = 1000.0;     // the scripted clock at the start

struct Probe {
    double t;
    int32_t akt;
    std::string stat;
    bool pause;
};

class PlayTest : public edittest::ZeichStEdit {
protected:
    void SetUp() override {
        ZeichStEdit::SetUp();
        zeit.jetzt = start;
    }
    // Every pump of events records the clock, the current point, the status label and the
    // pause label, then runs the scripted user action of the test (if any).
    void mitschreiben(ui::zeich_st& w) {
        zeit.immer = [this, &w] {
            const bool pause = ui::zeich_vorhanden() && !ui::zeich_fenster().wp_popup->isHidden();
            proben.push_back({zeit.jetzt, draw::trackp_akt(), platform::from_qstring(w.play_stat->text()), pause});
            if (aktion) aktion();
        };
    }
    // When point i first became current (nullopt: never).
    std::optional<double> erreicht(int32_t i) const {
        for (const Probe& p : proben)
            if (p.akt == i) return p.t;
        return std::nullopt;
    }
    // The status texts in the order shown, each run of the same text once.
    std::vector<std::string> texte() const {
        std::vector<std::string> r;
        for (const Probe& p : proben)
            if (r.empty() || r.back() != p.stat) r.push_back(p.stat);
        return r;
    }
    void tempo(ui::zeich_st& w, int eintrag) { w.play_speed->setCurrentIndex(eintrag); }
    std::string caption(ui::zeich_st& w) { return platform::from_qstring(w.play->text()); }

    platform::ScriptedTime zeit{start};
    std::vector<Probe> proben;
    std::function<void()> aktion;
};

TEST_F(PlayTest, TheSpeedListGivesSecondsPerPointOrTheRealTimeFactor) {
    ui::zeich_st& w = panel();
    ASSERT_EQ(w.play_speed->count(), 20);
    const std::pair<int, float> faelle[] = {{0, 5},    {2, 1},    {3, 0.5f},  {6, 0.05f},   {8, 0.01f},
                                            {9, 0},    {10, -1},  {13, -10},  {16, -100},   {19, -1000}};
    for (const auto& [eintrag, erwartet] : faelle) {
        tempo(w, eintrag);
        EXPECT_FLOAT_EQ(w.play_tempo, erwartet) << eintrag;
        EXPECT_EQ(einst().zeich_st.play_speed.list_index, eintrag);
    }
    // The texts of other languages and any locale: the number is read with a point.
    EXPECT_FLOAT_EQ(ui::play_tempo_aus_text("0.2 s / Punkt", "Punkt", "Echtzeit"), 0.2f);
    EXPECT_FLOAT_EQ(ui::play_tempo_aus_text("50 x Echtzeit", "Punkt", "Echtzeit"), -50);
    EXPECT_FLOAT_EQ(ui::play_tempo_aus_text("ohne Wartezeit", "Punkt", "Echtzeit"), 0);
}

TEST_F(PlayTest, TheStoredSpeedIsChosenWhenThePanelShowsTheSettings) {
    ui::zeich_st& w = panel();
    einst().zeich_st.play_speed.set_index(16);
    w.auffrischen();
    EXPECT_EQ(w.play_speed->currentIndex(), 16);
    EXPECT_FLOAT_EQ(w.play_tempo, -100);
}

TEST_F(PlayTest, PlayAtTheLastPointRefusesAndChangesNothing) {
    punkte({t0, t0 + 1, t0 + 2});
    ui::zeich_st& w = bearbeiten(2);
    boxes->answer(1);
    w.play->click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, txt(6380));
    EXPECT_EQ(boxes->asked[0].flags & 0xF0, 16);  // the critical icon
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(caption(w), txt(9840));
    EXPECT_EQ(draw::trackp_akt(), 2);
    EXPECT_FALSE(w.auto_pan->isChecked());
}

TEST_F(PlayTest, ATrackWithoutPointsEndsAtOnce) {
    ui::zeich_st& w = bearbeiten();
    ASSERT_EQ(draw::state().trackp_max, -1);
    w.play->click();
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(caption(w), txt(9840));
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(PlayTest, OneSecondPerPointKeepsItsSchedule) {
    punkte({t0, t0 + 7, t0 + 9, t0 + 30, t0 + 31});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 2);
    mitschreiben(w);
    bool stop_gesehen = false;
    aktion = [&] { stop_gesehen = stop_gesehen || caption(w) == txt(5700); };
    w.play->click();
    EXPECT_TRUE(stop_gesehen);
    EXPECT_TRUE(w.auto_pan->isChecked());
    EXPECT_TRUE(w.play_stat->isVisibleTo(&w));
    for (int32_t i = 1; i <= 4; ++i) {
        const std::optional<double> t = erreicht(i);
        ASSERT_TRUE(t) << i;
        EXPECT_NEAR(*t, start + (i - 1), 0.01) << i;
    }
    // The last point's wait ends the playback one second after it became current.
    EXPECT_NEAR(zeit.jetzt, start + 4, 0.01);
    EXPECT_EQ(draw::trackp_akt(), 4);
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(caption(w), txt(9840));
    // The wait sleeps: the clock moved on by sleeping, with a few pumps per second only.
    EXPECT_GE(zeit.schlafen_ms, 3900);
    EXPECT_LT(zeit.pumpen, 100);
}

TEST_F(PlayTest, FiveSecondsPerPointCountDownInWholeSeconds) {
    punkte({t0, t0 + 10, t0 + 20});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    w.play->click();
    const std::vector<std::string> erwartet = {"", "4 s", "3 s", "2 s", "1 s", "", "4 s", "3 s", "2 s", "1 s", ""};
    EXPECT_EQ(texte(), erwartet);
    EXPECT_NEAR(*erreicht(2), start + 5, 0.01);
    EXPECT_NEAR(zeit.jetzt, start + 10, 0.01);
}

TEST_F(PlayTest, TheCountdownIsNotWrittenAgainWithTheValueWrittenLast) {
    // Two seconds per point count "1 s" once: later steps start with that value again.
    punkte({t0, t0 + 1, t0 + 2, t0 + 3});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 1);
    mitschreiben(w);
    w.play->click();
    const std::vector<std::string> erwartet = {"", "1 s", ""};
    EXPECT_EQ(texte(), erwartet);
    EXPECT_NEAR(zeit.jetzt, start + 6, 0.01);
}

TEST_F(PlayTest, APauseIsLabelledAndWaitedForThreeSecondsAtMost) {
    punkte({t0, t0 + 5, t0 + 5 + 7200, t0 + 5 + 7205});
    draw::state().trackp[2].seg_start = -1;
    draw::track_kumulieren();
    ui::zeich_fenster();
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    std::string label;
    aktion = [&] {
        if (ui::zeich_fenster().wp_popup->isHidden()) return;
        label = platform::from_qstring(ui::zeich_fenster().wp_popup->text());
    };
    w.play->click();
    EXPECT_EQ(label, txt(4630) + " 2:00");
    // Point 2 (the segment start) became current after five seconds; its wait was cut.
    const double t2 = *erreicht(2), t3 = *erreicht(3);
    EXPECT_NEAR(t2, start + 5, 0.01);
    EXPECT_NEAR(t3 - t2, 3.1, 0.05);
    // The label was shown only while point 2 was waited for, at the point's place.
    bool gezeigt = false;
    for (const Probe& p : proben) {
        if (p.akt != 2) EXPECT_FALSE(p.pause) << p.t;
        gezeigt = gezeigt || p.pause;
    }
    EXPECT_TRUE(gezeigt);
    const QLabel* l = ui::zeich_fenster().wp_popup;
    EXPECT_TRUE(l->isHidden());
    // Its top left corner at the point, or its right edge there right of the window's middle.
    const int rechts = 30 > ui::zeich_fenster().width() / 2 ? l->width() : 0;
    EXPECT_EQ(l->x(), 30 - rechts);
    EXPECT_EQ(l->y(), 100);
}

TEST_F(PlayTest, RealTimeGlidesFromPointToPoint) {
    punkte({t0, t0 + 1, t0 + 2, t0 + 2, t0 + 1});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 10);  // 1 x
    mitschreiben(w);
    std::vector<std::pair<double, float>> orte;  // clock and the marker's x
    aktion = [&] {
        const draw::MarkLinie& senkrecht = draw::mark_controls().mark_l[1];
        if (draw::trackp_akt() == 1 && senkrecht.visible) orte.push_back({zeit.jetzt, senkrecht.x1});
    };
    w.play->click();
    // Point 1 is 10 units right of point 0: the marker moves there in the second.
    ASSERT_GE(orte.size(), 5u);
    for (const auto& [t, x] : orte) {
        const double f = std::clamp(start + 1 - t, 0.0, 1.0);
        EXPECT_NEAR(x, (1 - f) * 20 + f * 10, 0.6) << t;
    }
    // Equal times take a second, a time that runs back the size of the difference.
    EXPECT_NEAR(*erreicht(3) - *erreicht(2), 1, 0.01);
    EXPECT_NEAR(*erreicht(4) - *erreicht(3), 1, 0.01);
    EXPECT_NEAR(zeit.jetzt - *erreicht(4), 1, 0.01);
}

TEST_F(PlayTest, RealTimeAtAFactorDividesTheTimeStamps) {
    punkte({t0, t0 + 100, t0 + 300});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 16);  // 100 x
    mitschreiben(w);
    w.play->click();
    EXPECT_NEAR(*erreicht(2) - *erreicht(1), 1, 0.01);
    EXPECT_NEAR(zeit.jetzt - *erreicht(2), 2, 0.01);
}

TEST_F(PlayTest, RealTimePassesPointsWithoutTimeAndNeverWaitsForTheNoTimeValue) {
    punkte({t0, 0, 2147483647, t0 + 3, t0 + 4});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 10);
    mitschreiben(w);
    w.play->click();
    EXPECT_EQ(draw::trackp_akt(), 4);
    // Point 3 is due three seconds after point 0, point 4 one second later.
    EXPECT_NEAR(zeit.jetzt, start + 4, 0.05);
    const std::vector<std::string> t = texte();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), txt(6400));
    EXPECT_EQ(einst().play_aktiv, 0);
}

TEST_F(PlayTest, RealTimeFromAPointWithoutTimeEndsAfterItsNotice) {
    punkte({0, t0, t0 + 1, t0 + 2});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 10);
    mitschreiben(w);
    w.play->click();
    EXPECT_EQ(draw::trackp_akt(), 1);
    EXPECT_EQ(platform::from_qstring(w.play_stat->text()), txt(6400));
    // The notice stays readable for a second before the caption returns.
    EXPECT_NEAR(zeit.jetzt, start + 1, 0.01);
    EXPECT_EQ(caption(w), txt(9840));
}

TEST_F(PlayTest, NoWaitingRunsThroughWithoutCountdownOrNotices) {
    punkte({t0, t0 + 1, t0 + 2, t0 + 3, t0 + 4, t0 + 5});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 9);
    zeit.schritt = 0.3;  // a slow refresh
    mitschreiben(w);
    w.play->click();
    EXPECT_EQ(draw::trackp_akt(), 5);
    for (const std::string& s : texte()) EXPECT_EQ(s, "");
    EXPECT_EQ(zeit.schlafen_ms, 0);
}

TEST_F(PlayTest, ASlowRefreshIsReportedAsBehindTime) {
    punkte({t0, t0 + 1, t0 + 2, t0 + 3, t0 + 4});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 8);  // 0.01 s per point
    zeit.schritt = 0.2;
    mitschreiben(w);
    w.play->click();
    EXPECT_EQ(draw::trackp_akt(), 4);
    const std::vector<std::string> t = texte();
    EXPECT_NE(std::find(t.begin(), t.end(), txt(6390)), t.end());
}

TEST_F(PlayTest, AClockThatJumpsRestartsTheSchedule) {
    punkte({t0, t0 + 1, t0 + 2, t0 + 3});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    bool gesprungen = false;
    aktion = [&] {
        if (!gesprungen && zeit.jetzt > start + 2) {
            gesprungen = true;
            zeit.jetzt -= 86400;  // as the clock since midnight would
        }
    };
    w.play->click();
    const std::vector<std::string> t = texte();
    EXPECT_NE(std::find(t.begin(), t.end(), txt(6390)), t.end());
    EXPECT_EQ(draw::trackp_akt(), 3);
    EXPECT_EQ(einst().play_aktiv, 0);
    // The schedule starts again from the jump: the end comes a few steps later, not a day.
    EXPECT_LT(zeit.jetzt - (start - 86400), 20);
}

TEST_F(PlayTest, PlayPressedDuringAWaitStopsAndPlayStartsAgainFromThere) {
    punkte({t0, t0 + 5, t0 + 10, t0 + 15});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    bool gedrueckt = false;
    aktion = [&] {
        if (!gedrueckt && zeit.jetzt > start + 2) {
            gedrueckt = true;
            w.play->click();
        }
    };
    w.play->click();
    EXPECT_TRUE(gedrueckt);
    EXPECT_EQ(draw::trackp_akt(), 1);
    EXPECT_LT(zeit.jetzt, start + 2.5);
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(caption(w), txt(9840));

    // Started again, it goes on from the current point.
    proben.clear();
    aktion = nullptr;
    const double neu = zeit.jetzt;
    w.play->click();
    EXPECT_NEAR(*erreicht(2), neu, 0.01);
    EXPECT_NEAR(*erreicht(3) - *erreicht(2), 5, 0.01);
    EXPECT_EQ(draw::trackp_akt(), 3);
}

// A change of language while the track plays keeps the button's caption of playing, in the
// new language; the end of the playback gives it Play in that language.
TEST_F(PlayTest, ALanguageChangeWhileItPlaysKeepsTheStopCaption) {
    testsupport::ShippedTextsFolder texte;
    punkte({t0, t0 + 5, t0 + 10});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 2);
    mitschreiben(w);
    std::string waehrend;
    aktion = [&] {
        if (waehrend.empty() && zeit.jetzt > start + 0.5) {
            app::state().sprache = 1;
            ui::forms_sprache();
            waehrend = caption(w);
        }
    };
    w.play->click();
    EXPECT_EQ(waehrend, txt(ui::txt_play_stop));
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(caption(w), txt(ui::txt_play));
    EXPECT_EQ(caption(w), "Abspielen");
    app::state().sprache = 0;
    ui::forms_sprache();
}

// The speed is chosen before a playback: the list stands beside Play whenever the Edit
// Track panel is open, also when it is opened again after its OK (or after a print) before
// any playback ran.
TEST_F(PlayTest, TheSpeedListStandsBesidePlayWheneverThePanelIsOpen) {
    punkte({t0, t0 + 5, t0 + 10});
    ui::zeich_st& w = bearbeiten();
    EXPECT_TRUE(w.play_speed->isVisibleTo(&w));
    // (The range redraw that closing asks for is not the test's.)
    const app::JobFn zbe = app::register_job("ZBE", [](const std::string&) {});
    w.schliess_pu->click();
    app::register_job("ZBE", zbe);
    EXPECT_FALSE(w.play_speed->isVisibleTo(&w));
    w.Edit_t->click();
    ASSERT_TRUE(w.zeich_pu->isVisibleTo(&w));
    EXPECT_TRUE(w.play_speed->isVisibleTo(&w));
    EXPECT_TRUE(w.play->isVisibleTo(&w));
}

TEST_F(PlayTest, LeavingTheEditModeEndsThePlayback) {
    punkte({t0, t0 + 5, t0 + 10});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    aktion = [&] {
        if (zeit.jetzt > start + 1) {
            einst().track_edit_aktiv = false;
            einst().play_aktiv = 0;
        }
    };
    w.play->click();
    EXPECT_EQ(draw::trackp_akt(), 1);
    EXPECT_EQ(caption(w), txt(9840));
}

TEST_F(PlayTest, TheProgramsEndEndsThePlayback) {
    punkte({t0, t0 + 5, t0 + 10});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    aktion = [&] {
        if (zeit.jetzt > start + 1) ui::zeich_laeufe_beenden();
    };
    w.play->click();
    EXPECT_EQ(draw::trackp_akt(), 1);
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(caption(w), txt(9840));
}

TEST_F(PlayTest, TheCurrentPointMovedDuringAWaitTakesEffectAtTheNextStep) {
    std::vector<int32_t> zeiten;
    for (int i = 0; i < 10; ++i) zeiten.push_back(t0 + 5 * i);
    punkte(zeiten);
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    bool bewegt = false;
    aktion = [&] {
        if (!bewegt && zeit.jetzt > start + 1) {
            bewegt = true;
            w.punkt_index->setValue(6);  // the user's jump with the scroll bar
        }
        if (draw::trackp_akt() == 8) einst().play_aktiv = 0;
    };
    w.play->click();
    ASSERT_TRUE(bewegt);
    // From point 6 the next step makes point 7 current at once, then waits its 5 s.
    EXPECT_FALSE(erreicht(2));
    EXPECT_NEAR(*erreicht(7), start + 1.15, 0.15);
    EXPECT_NEAR(*erreicht(8) - *erreicht(7), 5, 0.01);
}

TEST_F(PlayTest, TracksDiscardedDuringAWaitEndThePlaybackQuietly) {
    punkte({t0, t0 + 5, t0 + 10, t0 + 15});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    aktion = [&] {
        if (zeit.jetzt > start + 1 && draw::state().trackp_max >= 0) {
            // As hand drawing does when the user chooses to start alone.
            draw::DrawState& d = draw::state();
            d.trackp.clear();
            d.trackp_max = -1;
            draw::trackp_akt_setzen(0);
        }
    };
    w.play->click();
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(caption(w), txt(9840));
    EXPECT_LT(zeit.jetzt, start + 1.5);
}

TEST_F(PlayTest, AnotherSpeedEndsTheWaitAtOnce) {
    punkte({t0, t0 + 5, t0 + 10, t0 + 15});
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    bool gewechselt = false;
    aktion = [&] {
        if (!gewechselt && zeit.jetzt > start + 1) {
            gewechselt = true;
            tempo(w, 9);
        }
    };
    w.play->click();
    EXPECT_EQ(draw::trackp_akt(), 3);
    EXPECT_LT(zeit.jetzt, start + 1.5);
}

TEST_F(PlayTest, APointsPhotosAreShownAfterItsWaitAndTakeNothingFromTheSchedule) {
    punkte({t0, t0 + 1, t0 + 2, t0 + 3});
    draw::state().trackp[2].foto = {"bild.jpg"};
    dir.write("bild.jpg", std::string("\xFF\xD8\xFF\xE0", 4));
    photo::reset_state();
    photo::state().foto_ordner = dir.path();
    photo::state().foto_standzeit = "1/0";  // one second each, no start delay
    const ui::FotoBetrachter vorher = ui::foto_betrachter();
    std::vector<std::pair<double, int32_t>> gezeigt;
    ui::foto_betrachter().oeffnen = [&](const QUrl&) {
        gezeigt.push_back({zeit.jetzt, draw::trackp_akt()});
        return true;
    };
    ui::foto_betrachter().label = nullptr;
    ui::zeich_st& w = bearbeiten();
    tempo(w, 2);
    mitschreiben(w);
    w.play->click();
    ui::foto_betrachter() = vorher;
    photo::reset_state();
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0].second, 2);
    EXPECT_NEAR(gezeigt[0].first, start + 2, 0.05);
    // The next point follows when the display has returned, then waits its whole second.
    EXPECT_NEAR(*erreicht(3), start + 3, 0.05);
    EXPECT_NEAR(zeit.jetzt, start + 4, 0.05);
    EXPECT_EQ(caption(w), txt(9840));
}

TEST_F(PlayTest, APhotoDisplayTimeOfZeroStopsThePlayback) {
    punkte({t0, t0 + 1, t0 + 2, t0 + 3});
    draw::state().trackp[1].foto = {"bild.jpg"};
    dir.write("bild.jpg", std::string("\xFF\xD8\xFF\xE0", 4));
    photo::reset_state();
    photo::state().foto_ordner = dir.path();
    photo::state().foto_standzeit = "0/0";
    const ui::FotoBetrachter vorher = ui::foto_betrachter();
    int geoeffnet = 0;
    ui::foto_betrachter().oeffnen = [&](const QUrl&) { return ++geoeffnet > 0; };
    ui::foto_betrachter().label = nullptr;
    ui::zeich_st& w = bearbeiten();
    tempo(w, 9);
    w.play->click();
    ui::foto_betrachter() = vorher;
    photo::reset_state();
    EXPECT_EQ(geoeffnet, 1);
    EXPECT_EQ(draw::trackp_akt(), 1);
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(caption(w), txt(9840));
}

TEST_F(PlayTest, TheSecondLastPointPlaysOneStep) {
    punkte({t0, t0 + 1, t0 + 2});
    ui::zeich_st& w = bearbeiten(1);
    tempo(w, 2);
    mitschreiben(w);
    w.play->click();
    EXPECT_EQ(draw::trackp_akt(), 2);
    EXPECT_NEAR(zeit.jetzt, start + 1, 0.01);
    EXPECT_EQ(caption(w), txt(9840));
}

TEST_F(PlayTest, AnErrorEndsThePlaybackBackToIdle) {
    punkte({t0, t0 + 600, t0 + 605, t0 + 610});
    draw::state().trackp[1].seg_start = -1;
    draw::track_kumulieren();
    ui::zeich_fenster();
    ui::zeich_st& w = bearbeiten();
    tempo(w, 0);
    mitschreiben(w);
    // The clock fails once while the pause label is shown.
    bool werfen = false;
    platform::ZeitHooks skript = platform::set_zeit_hooks({});
    platform::ZeitHooks mit_fehler = skript;
    mit_fehler.timer = [&] {
        if (werfen) {
            werfen = false;
            throw platform::Error("Overflow");
        }
        return zeit.jetzt;
    };
    platform::set_zeit_hooks(mit_fehler);
    aktion = [&] {
        if (!ui::zeich_fenster().wp_popup->isHidden()) werfen = true;
    };
    boxes->answer(1);
    w.play->click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, "Overflow in play_click");
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(caption(w), txt(9840));
    EXPECT_TRUE(ui::zeich_fenster().wp_popup->isHidden());
    EXPECT_EQ(draw::trackp_akt(), 1);

    // The next press starts a new playback from the current point.
    aktion = nullptr;
    w.play->click();
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(draw::trackp_akt(), 3);
    platform::set_zeit_hooks(skript);
}

TEST_F(PlayTest, TheScrollBarArrowMovesOnePointAndAJumpScalesByTheDivisor) {
    std::vector<int32_t> zeiten(70001, t0);
    punkte(zeiten);
    ui::zeich_st& w = bearbeiten(900);
    ASSERT_EQ(draw::state().punkt_index_teiler, 3);
    EXPECT_EQ(w.punkt_index->value(), 300);
    w.punkt_index->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(draw::trackp_akt(), 901);
    w.punkt_index->setValue(100);
    EXPECT_EQ(draw::trackp_akt(), 300);
    EXPECT_EQ(w.punkt_index->value(), 100);
}

TEST_F(PlayTest, DraggingTheThumbMovesThePointOnlyWithoutFollowing) {
    punkte(std::vector<int32_t>(50, t0));
    ui::zeich_st& w = bearbeiten(0);
    w.auto_pan->setChecked(false);
    w.punkt_index->setSliderDown(true);
    w.punkt_index->setSliderPosition(20);
    EXPECT_EQ(draw::trackp_akt(), 20);
    w.punkt_index->setSliderDown(false);
    EXPECT_EQ(draw::trackp_akt(), 20);

    w.auto_pan->setChecked(true);
    w.punkt_index->setSliderDown(true);
    w.punkt_index->setSliderPosition(30);
    EXPECT_EQ(draw::trackp_akt(), 20);
    w.punkt_index->setSliderDown(false);
    EXPECT_EQ(draw::trackp_akt(), 30);
}

TEST_F(PlayTest, AStepCountsTheWholeTrackOnlyWhenThePointsChange) {
    punkte(std::vector<int32_t>(20, t0));
    ui::zeich_st& w = bearbeiten(0);
    tempo(w, 9);
    const uint64_t vorher = draw::auswert_stand().zaehl_paesse;
    w.play->click();
    EXPECT_EQ(draw::trackp_akt(), 19);
    EXPECT_EQ(draw::auswert_stand().zaehl_paesse, vorher);
    // An edit of the points is counted anew.
    draw::state().trackp[5].seg_start = -1;
    draw::track_kumulieren();
    draw::trackp_akt_setzen(3);
    EXPECT_EQ(draw::auswert_stand().zaehl_paesse, vorher + 1);
    EXPECT_EQ(draw::auswert_panel().loesch[3].caption, app::res_txt(4670, "1"));
}

} // namespace

// The drawing settings read while the panel exists (the drawing opening after the panel
// loaded, a profile chosen while the list shows after a playback): the list shows the
// stored entry at once, and that is the speed that plays.
TEST_F(PlayTest, TheSpeedListShowsTheStoredEntryAsSoonAsTheSettingsAreRead) {
    punkte({t0, t0 + 1, t0 + 2});
    ui::zeich_st& w = panel();
    ASSERT_EQ(w.play_speed->currentIndex(), -1);  // filled at load, nothing chosen
    app::ini_write("Standard", "Map_play", "16");
    app::flags_zeich_read();
    EXPECT_EQ(w.play_speed->currentIndex(), 16);
    EXPECT_FLOAT_EQ(w.play_tempo, -100);
    w.Edit_t_Click();
    tempo(w, 9);  // no waiting
    w.play->click();
    ASSERT_TRUE(w.play_speed->isVisibleTo(&w));
    app::ini_write("Standard", "Map_play", "12");
    app::flags_zeich_read();
    EXPECT_EQ(w.play_speed->currentIndex(), 12);
    EXPECT_FLOAT_EQ(w.play_tempo, -5);
}

// A stored speed that is no entry of the filled list, -1 (none chosen) among them, reads as the
// key missing: the list shows its default entry, and that is the speed that plays. The next
// write stores that entry.
TEST_F(PlayTest, ASpeedOfNoEntryShowsTheEntryOfAMissingKey) {
    punkte({t0, t0 + 1, t0 + 2});
    ui::zeich_st& w = panel();
    ASSERT_GT(w.play_speed->count(), 2);
    app::ini_write("Standard", "Map_play", std::nullopt);
    app::flags_zeich_read();
    const int fehlt = w.play_speed->currentIndex();
    const float tempo_fehlt = w.play_tempo;
    ASSERT_GE(fehlt, 0);
    for (const char* wert : {"-1", " 9999", "1e308", "0.6", "2.0"}) {
        SCOPED_TRACE(wert);
        app::ini_write("Standard", "Map_play", " 12");
        app::flags_zeich_read();
        ASSERT_EQ(w.play_speed->currentIndex(), 12);
        app::ini_write("Standard", "Map_play", std::string(wert));
        app::flags_zeich_read();
        EXPECT_EQ(w.play_speed->currentIndex(), fehlt);
        EXPECT_FALSE(w.play_speed->currentText().isEmpty());
        EXPECT_FLOAT_EQ(w.play_tempo, tempo_fehlt);
        app::flags_zeich_write();
        EXPECT_EQ(app::ini_read("Standard", "Map_play"), std::to_string(fehlt));
    }
    EXPECT_TRUE(boxes->asked.empty());
}

// A change of language writes the speed list in the new language; the entry chosen stays
// chosen, and every entry plays the speed it names.
TEST_F(PlayTest, AfterAChangeOfLanguageEachEntryPlaysTheSpeedItNames) {
    // Both languages are read from the language file in the current folder.
    app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt", dir.file("pelmoro.res"), true);
    testsupport::CurrentFolderScope hier(dir.path());
    ui::zeich_st& w = panel();
    tempo(w, 1);
    ASSERT_FLOAT_EQ(w.play_tempo, 2);
    app::state().sprache = 1;
    ui::forms_sprache();
    EXPECT_EQ(w.play_speed->currentIndex(), 1);
    EXPECT_EQ(platform::from_qstring(w.play_speed->itemText(1)), "2 s / " + txt(6300));
    EXPECT_EQ(platform::from_qstring(w.play_speed->itemText(9)), txt(6310));
    EXPECT_EQ(platform::from_qstring(w.play_speed->itemText(12)), "5 x " + txt(6320));
    EXPECT_FLOAT_EQ(w.play_tempo, 2);
    const std::pair<int, float> faelle[] = {{3, 0.5f}, {9, 0}, {12, -5}};
    for (const auto& [eintrag, erwartet] : faelle) {
        tempo(w, eintrag);
        EXPECT_FLOAT_EQ(w.play_tempo, erwartet) << eintrag;
    }
    app::state().sprache = 0;
}
