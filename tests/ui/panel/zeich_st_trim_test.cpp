// The trim panel of the drawing control panel, used as the user does: categories ticked,
// "Trim", the candidates shown and answered with "ja", "alle" and "nein", the neighbour and
// zoom buttons, and the ways out "OK" and "Abbr". The undo copy of the track editing is a
// double that records its modes and keeps the copy.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/current_point.h"
#include "draw/projektion.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/events.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/drawing/zeich_navi.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_trim.h"
#include "tests/ui/drawing/zeich_fixture.h"

namespace {

std::string q(const QString& s) { return platform::from_qstring(s); }

// A point some metres north and east of 48 N 11.5 E, inside the fixture's view.
struct P {
    double nord = 0;
    double ost = 0;
    int32_t time = 0;
    int16_t seg = 0;
    int16_t trk = 0;
    int16_t alt = 0;
    std::string text{};
};

constexpr double semi_pro_grad = 2147483648.0 / 180.0;

class TrimPanelTest : public zeichtest::ZeichTest {
protected:
    void SetUp() override {
        ZeichTest::SetUp();
        model::reset_save_state();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        app::state().profil = "Standard";
        app::state().fakt_dist = 1000;  // distances in kilometres
        ui::zeich_st_nachbarn().track_loeschen = [this](int16_t m) {
            modi.push_back(m);
            draw::DrawState& d = draw::state();
            if (m == 100) {
                kopie.emplace(d.trackp.begin(), d.trackp.begin() + (d.trackp_max + 1));
            } else if (m == 15 && kopie) {
                d.trackp = *kopie;
                d.trackp_max = static_cast<int32_t>(kopie->size()) - 1;
            }
        };
        ui::zeich_st_nachbarn().schliess_pu_Click = [this] { ++pu_geschlossen; };
        zbe_vorher = app::register_job("ZBE", [this](const std::string& p) { zbe.push_back(p); });
        scope = std::make_unique<ui::ZeichStScope>();
        zeit = std::make_unique<platform::ScriptedTime>(1000.0, 0.01);
    }
    void TearDown() override {
        zeit.reset();
        scope.reset();
        app::register_job("ZBE", zbe_vorher);
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        ZeichTest::TearDown();
    }
    ui::zeich_st& panel() { return scope->window(); }
    ui::ZeichStTrim& trim() { return panel().trim(); }

    void lade(const std::vector<P>& ps) {
        draw::DrawState& d = draw::state();
        d.trackp.clear();
        const double lat0 = 48.0 * semi_pro_grad, lon0 = 11.5 * semi_pro_grad;
        for (const P& p : ps) {
            draw::trackp_rec r;
            r.lat = static_cast<int32_t>(std::lround(lat0 + p.nord / 111195.0 * semi_pro_grad));
            r.lon = static_cast<int32_t>(std::lround(lon0 + p.ost / (111195.0 * std::cos(48.0 * M_PI / 180)) * semi_pro_grad));
            r.time = p.time;
            r.seg_start = p.seg;
            r.trk_start = p.trk;
            r.alt = p.alt;
            r.text = p.text;
            d.trackp.push_back(r);
        }
        d.trackp_max = static_cast<int32_t>(ps.size()) - 1;
        d.track_namen = {"T"};
        d.track_max = 0;
        draw::track_kumulieren();  // the elapsed times, as after reading
    }
    // Opens the panel as the Edit Track panel's "Trimmen" does, with the categories stored.
    void oeffnen(const std::string& kategorien, bool manuell) {
        app::ini_write("Standard", "Trim", kategorien);
        ASSERT_TRUE(ui::zeich_st_nachbarn().loesch_Click);
        ui::zeich_st_nachbarn().loesch_Click(10);
        trim().Trim_man->setChecked(manuell);
    }
    std::vector<int32_t> zeiten() const {
        std::vector<int32_t> t;
        const draw::DrawState& d = draw::state();
        for (int32_t i = 0; i <= d.trackp_max; ++i) t.push_back(d.trackp[static_cast<size_t>(i)].time);
        return t;
    }
    std::string titel() { return q(trim().Trim_Frame1->title()); }
    std::string kat_text(int k) { return q(trim().trim_kat_o[k]->text()); }
    bool sichtbar(QWidget* w) { return !w->isHidden(); }
    double abbr_links() { return ui::twips_from_px(trim().Trim_abbr, trim().Trim_abbr->x()); }

    // Repeated points and points back in time among ordinary ones (track start 3).
    void wiederholte_punkte() {
        lade({{0, 0, 1000, -1, 3},
              {0, 0, 1010},         // repeats its predecessor
              {100, 0, 1020},
              {200, 0, 1015},       // earlier than its predecessor
              {300, 0, 1030},
              {300, 0, 1040},       // repeats
              {400, 0, 1050, 0, 0, 100},
              {500, 0, 1060, 0, 0, 140},  // 40 m up while its neighbours agree
              {600, 0, 1070, 0, 0, 101}});
    }
    // A stay of 300 s at the points 2 .. 4 (point 5, the last within 35 m, remains).
    void stillstand() {
        lade({{0, 0, 1000, -1, 2},
              {100, 0, 1100},
              {103, 0, 1200, 0, 0, 0, "rest"},
              {98, 0, 1300},
              {101, 0, 1500},
              {110, 0, 1600},
              {300, 0, 1700},
              {500, 0, 1800}});
    }

    std::unique_ptr<ui::ZeichStScope> scope;
    std::unique_ptr<platform::ScriptedTime> zeit;
    std::vector<int16_t> modi;
    std::optional<std::vector<draw::trackp_rec>> kopie;
    std::vector<std::string> zbe;
    app::JobFn zbe_vorher;
    int pu_geschlossen = 0;
};

TEST_F(TrimPanelTest, OpeningShowsTheReadyStateWithTheStoredCategories) {
    wiederholte_punkte();
    oeffnen("1 0 1 0 ", false);
    ui::ZeichStTrim& t = trim();
    EXPECT_TRUE(app::state().zeich_einst.trim_aktiv);
    EXPECT_EQ(modi, std::vector<int16_t>{100});
    EXPECT_TRUE(sichtbar(panel().TrimT));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(t.trim_kat_o[k]->isChecked(), k == 0 || k == 2) << k;
    EXPECT_EQ(kat_text(1), app::res_txt(4687));
    EXPECT_TRUE(sichtbar(t.Trim_ok[0]));
    EXPECT_FALSE(sichtbar(t.Trim_ok[3]));
    EXPECT_FALSE(sichtbar(t.Trim_Frame1));
    EXPECT_TRUE(sichtbar(t.Trim_man));
    EXPECT_TRUE(t.trim_msg->text().isEmpty());
    EXPECT_NEAR(abbr_links(), 1320, 20);
    EXPECT_EQ(t.Trim_abbr->y(), t.Trim_ok[0]->y());
}

TEST_F(TrimPanelTest, TheDeleteMenusTrimEntryOpensThePanelForTheWholeTrack) {
    wiederholte_punkte();
    panel().trim_von = 5;
    QAction* trimmen = nullptr;
    for (QAction* a : panel().loeschen->actions())
        if (a->property(ui::index_property).toInt() == 10 && !a->isSeparator()) trimmen = a;
    ASSERT_NE(trimmen, nullptr);
    trimmen->trigger();
    EXPECT_EQ(modi, std::vector<int16_t>{100});
    EXPECT_EQ(panel().trim_von, 0);
    EXPECT_TRUE(sichtbar(panel().TrimT));
    EXPECT_TRUE(app::state().zeich_einst.trim_aktiv);
}

TEST_F(TrimPanelTest, AnAutomaticTrimOfOneCategoryEndsFinishedWithItsCount) {
    wiederholte_punkte();
    oeffnen("1 0 0 0 0 ", false);
    ui::ZeichStTrim& t = trim();
    const uint32_t farbe = ui::back_color(t.trim_kat_o[1]);
    t.Trim_ok[0]->click();
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{1000, 1020, 1030, 1050, 1060, 1070}));
    EXPECT_EQ(q(t.trim_msg->text()), app::res_txt(4810, 3));
    EXPECT_EQ(kat_text(0), app::res_txt(4686) + " (3)");
    EXPECT_EQ(kat_text(1), app::res_txt(4687));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(ui::back_color(t.trim_kat_o[k]), farbe) << k;
    EXPECT_FALSE(sichtbar(t.Trim_ok[0]));
    EXPECT_TRUE(sichtbar(t.Trim_ok[3]));
    EXPECT_TRUE(sichtbar(t.Trim_man));
    EXPECT_EQ(t.Trim_abbr->y(), t.Trim_ok[3]->y());
    EXPECT_TRUE(model::save_state().track_geaendert);
    EXPECT_TRUE(app::state().zeich_einst.trim_aktiv);
    EXPECT_GE(durchgaenge, 1);  // the drawing is renewed

    // "OK" keeps the result and stores the categories.
    t.Trim_ok[3]->click();
    EXPECT_FALSE(app::state().zeich_einst.trim_aktiv);
    EXPECT_FALSE(sichtbar(panel().TrimT));
    EXPECT_EQ(app::ini_read("Standard", "Trim"), "1 0 0 0 0");
    EXPECT_EQ(draw::state().trackp_max, 5);
    EXPECT_EQ(modi, std::vector<int16_t>{100});
}

// A walk with every kind of fault: repeated points, a stay, a pause, a segment mark within
// five minutes, an altitude spike and a position spike, in two tracks.
std::vector<P> fehlerhafter_gang() {
    std::vector<P> ps;
    double ost = 0;
    int32_t t = 100000;
    for (int i = 0; i < 160; ++i) {
        P p{0, ost, t, 0, 0, 500};
        if (i == 0 || i == 90) {
            p.seg = -1;
            p.trk = i == 0 ? 2 : 7;
        }
        if (i == 40) p.nord = 400;         // out and back at high speed
        if (i == 60) p.alt = 560;          // an altitude spike
        if (i == 70) p.seg = -1;           // a segment mark 10 s after its predecessor
        if (i == 120) p.time = t - 50;     // back in time
        ps.push_back(p);
        if (i % 25 == 5) ps.push_back(p);  // a repeated point
        if (i >= 100 && i < 115) {
            t += 40;                       // a stay of 600 s within a few metres
            ost += 0.5;
        } else if (i == 80) {
            t += 900;                      // a pause of 15 minutes, 3 m on
            ost += 3;
        } else {
            t += 10;
            ost += 12;
        }
    }
    return ps;
}

TEST_F(TrimPanelTest, TheAutomaticTrimEndsAsAnsweringAllToEveryCandidate) {
    lade(fehlerhafter_gang());
    oeffnen("1 1 1 1 1 ", false);
    trim().Trim_ok[0]->click();
    const std::vector<draw::trackp_rec> automatisch(draw::state().trackp.begin(),
                                                    draw::state().trackp.begin() + draw::state().trackp_max + 1);
    std::vector<std::string> texte;
    for (int k = 0; k < 5; ++k) texte.push_back(kat_text(k));
    const std::string meldung = q(trim().trim_msg->text());
    // Every category found something.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(texte[k].find("(0"), std::string::npos) << texte[k];

    lade(fehlerhafter_gang());
    oeffnen("1 1 1 1 1 ", true);
    trim().Trim_ok[0]->click();
    int fragen = 0;
    while (sichtbar(trim().Trim_Frame1) && fragen < 20) {
        ++fragen;
        trim().Trim_ok[2]->click();
    }
    EXPECT_EQ(fragen, 5);  // each category asks once
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max + 1, static_cast<int32_t>(automatisch.size()));
    for (int32_t i = 0; i <= d.trackp_max; ++i) {
        const draw::trackp_rec &a = automatisch[static_cast<size_t>(i)], &b = d.trackp[static_cast<size_t>(i)];
        EXPECT_EQ(std::tie(a.lat, a.lon, a.time, a.seg_start, a.trk_start, a.alt, a.text),
                  std::tie(b.lat, b.lon, b.time, b.seg_start, b.trk_start, b.alt, b.text)) << i;
    }
    for (int k = 0; k < 5; ++k) EXPECT_EQ(kat_text(k), texte[k]);
    EXPECT_EQ(q(trim().trim_msg->text()), meldung);
}

TEST_F(TrimPanelTest, WithNoCategoryTheTrimFinishesAtOnce) {
    wiederholte_punkte();
    oeffnen("0 0 0 0 0 ", true);
    trim().Trim_ok[0]->click();
    EXPECT_EQ(q(trim().trim_msg->text()), app::res_txt(4810, 0));
    EXPECT_TRUE(sichtbar(trim().Trim_ok[3]));
    EXPECT_EQ(draw::state().trackp_max, 8);
    EXPECT_FALSE(model::save_state().track_geaendert);
}

TEST_F(TrimPanelTest, ManualCandidatesAreAnsweredYesNoAndAll) {
    wiederholte_punkte();
    oeffnen("1 0 0 0 1 ", true);
    ui::ZeichStTrim& t = trim();
    t.Trim_ok[0]->click();
    // The first repeated point is shown, the current point, with its number and the count.
    EXPECT_TRUE(sichtbar(t.Trim_Frame1));
    EXPECT_FALSE(sichtbar(t.Trim_man));
    EXPECT_FALSE(sichtbar(t.Trim_ok[0]));
    EXPECT_EQ(titel(), app::res_txt(4691, 2, 9));
    EXPECT_EQ(draw::trackp_akt(), 1);
    EXPECT_NEAR(abbr_links(), 3600, 20);
    EXPECT_TRUE(t.Trim_zoom[0]->isEnabled());
    EXPECT_EQ(ui::back_color(t.trim_kat_o[0]), 0x00FFFFu);  // the running category is yellow

    t.Trim_ok[4]->click();  // "nein": kept, the next one is asked
    EXPECT_EQ(titel(), app::res_txt(4691, 4, 9));
    t.Trim_ok[1]->click();  // "ja": removed, the next one is asked
    EXPECT_EQ(titel(), app::res_txt(4691, 5, 8));
    EXPECT_EQ(draw::state().trackp_max, 7);
    EXPECT_EQ(zeiten()[3], 1030);

    // "alle" takes this one and every further one of the category; the next category asks.
    wiederholte_punkte();
    oeffnen("1 0 0 0 1 ", true);
    t.Trim_ok[0]->click();
    t.Trim_ok[2]->click();
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{1000, 1020, 1030, 1050, 1060, 1070}));
    EXPECT_TRUE(sichtbar(t.Trim_Frame1));
    EXPECT_EQ(titel(), app::res_txt(4691, 5, 6));  // the altitude jump
    EXPECT_EQ(kat_text(0), app::res_txt(4686) + " (3)");
    t.Trim_ok[1]->click();
    EXPECT_EQ(q(t.trim_msg->text()), app::res_txt(4810, 4));
    EXPECT_EQ(kat_text(4), app::res_txt(4690) + " (1)");
    EXPECT_FALSE(sichtbar(t.Trim_Frame1));
}

TEST_F(TrimPanelTest, TheRunningCategoryIsPaintedYellow) {
    wiederholte_punkte();
    panel().show();
    ui::form_sprache(&panel());
    oeffnen("1 0 0 0 1 ", true);
    trim().Trim_ok[0]->click();
    QCheckBox* b = trim().trim_kat_o[0];
    const QImage bild = b->grab().toImage();
    EXPECT_EQ(QColor(bild.pixel(bild.width() - 3, bild.height() / 2)), QColor(255, 255, 0));
    const QImage anderes = trim().trim_kat_o[1]->grab().toImage();
    EXPECT_EQ(QColor(anderes.pixel(anderes.width() - 3, anderes.height() / 2)), QColor(255, 255, 192));
}

TEST_F(TrimPanelTest, EnterAcceptsTheShownCandidate) {
    wiederholte_punkte();
    panel().show();
    oeffnen("1 0 0 0 0 ", true);
    trim().Trim_ok[0]->click();
    ASSERT_EQ(titel(), app::res_txt(4691, 2, 9));
    QTest::keyClick(trim().Trim_ok[1], Qt::Key_Return);
    EXPECT_EQ(draw::state().trackp_max, 7);
    EXPECT_EQ(titel(), app::res_txt(4691, 3, 8));
}

TEST_F(TrimPanelTest, AStayIsShownWithItsLengthAndMarkedAsTheRange) {
    stillstand();
    oeffnen("0 0 1 0 0 ", true);
    ui::ZeichStTrim& t = trim();
    t.Trim_ok[0]->click();
    EXPECT_EQ(titel(), app::res_txt(4691, 3, 8) + " (" + app::res_txt(5524, 3) + "," +
                           app::duration_text(300, true) + ")");
    EXPECT_EQ(app::state().mark_von, 2);
    EXPECT_EQ(app::state().mark_bis, 4);
    EXPECT_EQ(zbe.size(), 1u);  // drawn as the marked range

    // "ja": the stay goes, its text passes on, the next point starts a segment.
    t.Trim_ok[1]->click();
    const draw::DrawState& d = draw::state();
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{1000, 1100, 1600, 1700, 1800}));
    EXPECT_EQ(d.trackp[2].seg_start, -1);
    EXPECT_EQ(d.trackp[2].text, "rest");
    EXPECT_EQ(q(t.trim_msg->text()), app::res_txt(4810, 3));
    EXPECT_EQ(kat_text(2), app::res_txt(4688) + " (1/3)");
    EXPECT_EQ(app::state().mark_von, -1);
    EXPECT_EQ(app::state().mark_bis, -1);
    // The preview erased and redrew the range around the stay.
    EXPECT_GE(zbe.size(), 3u);
}

TEST_F(TrimPanelTest, NoOnAStayGoesOnAfterItsLastPoint) {
    stillstand();
    oeffnen("0 0 1 0 0 ", true);
    trim().Trim_ok[0]->click();
    trim().Trim_ok[4]->click();
    EXPECT_FALSE(sichtbar(trim().Trim_Frame1));
    EXPECT_EQ(q(trim().trim_msg->text()), app::res_txt(4810, 0));
    EXPECT_EQ(draw::state().trackp_max, 7);
    EXPECT_EQ(kat_text(2), app::res_txt(4688) + " (0/0)");
}

TEST_F(TrimPanelTest, APauseBecomesASegmentBreakAndMarksTheTrackChanged) {
    lade({{0, 0, 1000, -1, 4}, {100, 0, 1010}, {105, 0, 1610}, {300, 0, 1620}});
    oeffnen("0 0 1 0 0 ", true);
    ui::ZeichStTrim& t = trim();
    t.Trim_ok[0]->click();
    EXPECT_EQ(titel(), app::res_txt(4691, 3, 4) + " (" + app::res_txt(ui::txt_trim_pause, app::duration_text(600, true)) + ")");
    // "nein" goes on with the next point: nothing else is found.
    t.Trim_ok[4]->click();
    EXPECT_EQ(draw::state().trackp[2].seg_start, 0);
    EXPECT_FALSE(model::save_state().track_geaendert);

    oeffnen("0 0 1 0 0 ", true);
    t.Trim_ok[0]->click();
    t.Trim_ok[1]->click();
    EXPECT_EQ(draw::state().trackp_max, 3);
    EXPECT_EQ(draw::state().trackp[2].seg_start, -1);
    EXPECT_EQ(q(t.trim_msg->text()), app::res_txt(4810, 0));
    EXPECT_EQ(kat_text(2), app::res_txt(4688) + " (1/0)");
    EXPECT_TRUE(model::save_state().track_geaendert);
}

TEST_F(TrimPanelTest, ClearedSegmentMarksMarkTheTrackChanged) {
    lade({{0, 0, 1000, -1, 5}, {100, 0, 1100}, {200, 0, 1200, -1}, {300, 0, 1300}});
    oeffnen("0 1 0 0 0 ", false);
    trim().Trim_ok[0]->click();
    EXPECT_EQ(draw::state().trackp[2].seg_start, 0);
    EXPECT_EQ(q(trim().trim_msg->text()), app::res_txt(4810, 0));
    EXPECT_EQ(kat_text(1), app::res_txt(4687) + " (1)");
    EXPECT_TRUE(model::save_state().track_geaendert);
}

TEST_F(TrimPanelTest, AnAnswerClickedDuringThePreviewGoesOnWithTheNextCandidate) {
    stillstand();
    // A second stay of 400 s further on (its range 9 .. 11 before the first one goes).
    std::vector<P> ps = {{0, 0, 1000, -1, 2}, {100, 0, 1100}, {103, 0, 1200}, {98, 0, 1300}, {101, 0, 1500},
                         {110, 0, 1600}, {300, 0, 1700}, {500, 0, 1800}, {700, 0, 1900}, {702, 0, 2000},
                         {699, 0, 2100}, {701, 0, 2300}, {705, 0, 2400}, {900, 0, 2500}, {1100, 0, 2600}};
    lade(ps);
    oeffnen("0 0 1 0 0 ", true);
    ui::ZeichStTrim& t = trim();
    t.Trim_ok[0]->click();
    ASSERT_EQ(titel().rfind(app::res_txt(4691, 3, 15), 0), 0u);
    // "ja" is clicked again while the removal of the first stay is previewed.
    bool geklickt = false;
    zeit->immer = [&] {
        if (!geklickt && draw::state().trackp_max == 11) {
            geklickt = true;
            t.Trim_ok[1]->click();
        }
    };
    t.Trim_ok[1]->click();
    zeit->immer = nullptr;
    ASSERT_TRUE(geklickt);
    // Only the first stay went; the second waits for its own answer.
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{1000, 1100, 1600, 1700, 1800, 1900, 2000, 2100, 2300, 2400, 2500, 2600}));
    EXPECT_TRUE(sichtbar(t.Trim_Frame1));
    EXPECT_EQ(titel().rfind(app::res_txt(4691, 7, 12), 0), 0u);
    t.Trim_ok[1]->click();
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{1000, 1100, 1600, 1700, 1800, 1900, 2400, 2500, 2600}));
    EXPECT_EQ(kat_text(2), app::res_txt(4688) + " (2/6)");
}

TEST_F(TrimPanelTest, AbbrRestoresTheTrackAndCloses) {
    wiederholte_punkte();
    const std::vector<int32_t> vorher = zeiten();
    oeffnen("1 0 0 0 1 ", false);
    trim().Trim_ok[0]->click();
    EXPECT_EQ(draw::state().trackp_max, 4);
    panel().trim_panel_auto = -1;
    trim().Trim_abbr->click();
    EXPECT_EQ(modi, (std::vector<int16_t>{100, 15}));
    EXPECT_EQ(zeiten(), vorher);
    EXPECT_FALSE(app::state().zeich_einst.trim_aktiv);
    EXPECT_FALSE(sichtbar(panel().TrimT));
    EXPECT_EQ(app::ini_read("Standard", "Trim"), "1 0 0 0 1");
    // The Edit Track panel opened for the trim closes with it.
    EXPECT_EQ(pu_geschlossen, 1);
    EXPECT_EQ(panel().trim_panel_auto, 0);
}

TEST_F(TrimPanelTest, AbbrWhileTheRunLetsEventsRunStopsIt) {
    wiederholte_punkte();
    const std::vector<int32_t> vorher = zeiten();
    oeffnen("1 0 0 0 0 ", false);
    // The click on "Abbr" arrives while the run lets events run for the first time.
    zeit->ereignisse.push_back([this] { trim().Trim_abbr->click(); });
    trim().Trim_ok[0]->click();
    EXPECT_EQ(zeiten(), vorher);
    EXPECT_FALSE(app::state().zeich_einst.trim_aktiv);
    EXPECT_TRUE(trim().trim_msg->text().isEmpty());
    EXPECT_EQ(modi, (std::vector<int16_t>{100, 15}));
}

TEST_F(TrimPanelTest, ATrimThatRemovedEveryPointCanBeAccepted) {
    // One segment that stays within 35 m for ten minutes goes as one stay.
    lade({{0, 0, 1000, -1, 6, 400}, {5, 0, 1200, 0, 0, 405}, {3, 3, 1400, 0, 0, 402}, {2, 0, 1600, 0, 0, 410}});
    oeffnen("1 1 1 1 1 ", false);
    trim().Trim_ok[0]->click();
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_EQ(q(trim().trim_msg->text()), app::res_txt(4810, 4));
    trim().Trim_ok[3]->click();
    EXPECT_FALSE(app::state().zeich_einst.trim_aktiv);
    EXPECT_FALSE(sichtbar(panel().TrimT));
    EXPECT_EQ(app::ini_read("Standard", "Trim"), "1 1 1 1 1");
    // Further buttons on the empty track do nothing.
    trim().Trim_ok[0]->click();
    EXPECT_EQ(draw::state().trackp_max, -1);
}

TEST_F(TrimPanelTest, AbbrOnAnEmptyTrackClosesWithoutStoringTheCategories) {
    lade({});
    oeffnen("1 0 0 0 0 ", false);
    app::ini_write("Standard", "Trim", "0 1 0 0 0 ");
    trim().Trim_abbr->click();
    EXPECT_FALSE(app::state().zeich_einst.trim_aktiv);
    EXPECT_FALSE(sichtbar(panel().TrimT));
    EXPECT_EQ(app::ini_read("Standard", "Trim"), "0 1 0 0 0");
}

TEST_F(TrimPanelTest, TheNeighbourButtonsStepAroundTheCandidate) {
    stillstand();
    oeffnen("0 0 1 0 0 ", true);
    ui::ZeichStTrim& t = trim();
    t.Trim_ok[0]->click();
    ASSERT_EQ(draw::trackp_akt(), 2);
    EXPECT_FALSE(t.Trim_Label1->autoFillBackground());
    t.Trim_trackp[1]->click();
    t.Trim_trackp[1]->click();
    EXPECT_EQ(draw::trackp_akt(), 4);
    EXPECT_FALSE(t.Trim_Label1->autoFillBackground());
    EXPECT_EQ(titel(), app::res_txt(4691, 5, 8));
    t.Trim_trackp[1]->click();  // past the stay's last point
    EXPECT_EQ(draw::trackp_akt(), 5);
    EXPECT_TRUE(t.Trim_Label1->autoFillBackground());
    t.Trim_trackp[2]->click();  // back to the candidate
    EXPECT_EQ(draw::trackp_akt(), 2);
    EXPECT_FALSE(t.Trim_Label1->autoFillBackground());
    EXPECT_EQ(titel(), app::res_txt(4691, 3, 8));
    for (int i = 0; i < 3; ++i) t.Trim_trackp[0]->click();
    EXPECT_EQ(draw::trackp_akt(), 0);  // "<" on the first point stays there
    EXPECT_TRUE(t.Trim_Label1->autoFillBackground());
}

TEST_F(TrimPanelTest, ZoomHalvesOrDoublesTheSpanAroundTheCurrentPoint) {
    stillstand();
    oeffnen("0 0 1 0 0 ", true);
    trim().Trim_ok[0]->click();
    geo::pos_rec span;
    draw::bild_ausdehnung(span);
    const draw::trackp_rec p = draw::state().trackp[2];
    const int vorher = durchgaenge;
    trim().Trim_zoom[0]->click();
    EXPECT_EQ(ui::massstab_gewaehlt(), 2);
    const geo::GeoState& g = geo::state();
    EXPECT_NEAR(g.box_min.lat, p.lat - span.lat / 4.0, 1);
    EXPECT_NEAR(g.box_max.lat, p.lat + span.lat / 4.0, 1);
    EXPECT_NEAR(g.box_min.lon, p.lon - span.lon / 4.0, 1);
    EXPECT_NEAR(g.box_max.lon, p.lon + span.lon / 4.0, 1);
    EXPECT_EQ(durchgaenge, vorher + 1);
    // Zooming out doubles the span the drawing shows now.
    draw::bild_ausdehnung(span);
    trim().Trim_zoom[1]->click();
    EXPECT_NEAR(g.box_min.lat, p.lat - static_cast<double>(span.lat), 1);
    EXPECT_NEAR(g.box_max.lon, p.lon + static_cast<double>(span.lon), 1);
    EXPECT_EQ(durchgaenge, vorher + 2);
}

TEST_F(TrimPanelTest, ZoomingOutNearTheDateLineKeepsTheBoxWithinThePositions) {
    stillstand();
    // The stay just west of 180 degrees.
    const int32_t ziel = 2147483647 - 20000;
    const int32_t d_lon = ziel - draw::state().trackp[2].lon;
    for (draw::trackp_rec& r : draw::state().trackp) r.lon += d_lon;
    oeffnen("0 0 1 0 0 ", true);
    trim().Trim_ok[0]->click();
    geo::pos_rec span;
    draw::bild_ausdehnung(span);
    ASSERT_GT(span.lon, 40000);
    trim().Trim_zoom[1]->click();
    const draw::trackp_rec& p = draw::state().trackp[2];
    EXPECT_EQ(geo::state().box_max.lon, 2147483647);
    EXPECT_NEAR(geo::state().box_min.lon, static_cast<double>(p.lon) - span.lon, 1);
}

TEST_F(TrimPanelTest, ACandidateOutsideTheMiddleOfTheDrawingIsCentred) {
    const draw::Zeichnung& zn = draw::state().zeichnung;
    // The stay's first point moved to a place of the inner drawing area (fractions of it).
    const auto stay_bei = [&](double fx, double fy) {
        stillstand();
        const geo::pos_rec ziel = an(static_cast<float>(zn.rand_links + fx * zn.innen_breite),
                                     static_cast<float>(zn.rand_oben + fy * zn.innen_hoehe));
        const draw::trackp_rec p2 = draw::state().trackp[2];
        for (draw::trackp_rec& r : draw::state().trackp) {
            r.lat += ziel.lat - p2.lat;
            r.lon += ziel.lon - p2.lon;
        }
        oeffnen("0 0 1 0 0 ", true);
    };
    const geo::pos_rec min0 = geo::state().box_min, max0 = geo::state().box_max;
    // Within the middle 80 % (the limits included) the view stays.
    for (const auto& [fx, fy] : {std::pair{0.5, 0.5}, {0.12, 0.88}, {0.88, 0.12}}) {
        stay_bei(fx, fy);
        const int vorher = durchgaenge;
        trim().Trim_ok[0]->click();
        EXPECT_EQ(durchgaenge, vorher) << fx << " " << fy;
        EXPECT_EQ(geo::state().box_min.lat, min0.lat);
        EXPECT_EQ(geo::state().box_max.lon, max0.lon);
    }

    // A candidate near the left edge is brought into the middle at the same scale.
    stay_bei(0.05, 0.5);
    geo::pos_rec span;
    draw::bild_ausdehnung(span);
    int vorher = durchgaenge;
    trim().Trim_ok[0]->click();
    const draw::trackp_rec& p = draw::state().trackp[2];
    EXPECT_EQ(durchgaenge, vorher + 1);
    EXPECT_EQ(ui::massstab_gewaehlt(), 2);
    EXPECT_NEAR(geo::state().box_min.lon, p.lon - span.lon / 2.0, 1);
    EXPECT_NEAR(geo::state().box_max.lon, p.lon + span.lon / 2.0, 1);
    EXPECT_NEAR(geo::state().box_max.lat, p.lat + span.lat / 2.0, 1);
    EXPECT_TRUE(trim().Trim_ok[1]->isEnabled());
    EXPECT_TRUE(trim().Trim_ok[4]->isEnabled());
    EXPECT_TRUE(trim().Trim_ok[1]->isDefault());

    // Without a drawing nothing moves, and the zoom buttons are off.
    trim().Trim_ok[4]->click();
    app::state().zeich_einst.zeich_status = 0;
    const geo::pos_rec min1 = geo::state().box_min;
    stay_bei(0.95, 0.95);
    vorher = durchgaenge;
    trim().Trim_ok[0]->click();
    EXPECT_EQ(durchgaenge, vorher);
    EXPECT_EQ(geo::state().box_min.lat, min1.lat);
    EXPECT_FALSE(trim().Trim_zoom[0]->isEnabled());
}

TEST_F(TrimPanelTest, AMouseMoveOverTheFrameIsThePanelsOwn) {
    app::state().vorne_modus = 1;
    stillstand();
    oeffnen("0 0 1 0 0 ", true);
    trim().Trim_ok[0]->click();
    model::state().front = {};
    const double vorher = zeit->jetzt;
    trim().Trim_Frame1_MouseMove(1, 2, 300, 400);
    // The panel asks to come to the front in half a second, as a move over it does.
    EXPECT_GE(zeit->jetzt - vorher, 0.5);
}

TEST_F(TrimPanelTest, ATrimAfterReadingStartsAtTheFirstNewPoint) {
    wiederholte_punkte();
    panel().trim_von = 4;
    ui::ZeichStNachbarn& n = ui::zeich_st_nachbarn();
    app::ini_write("Standard", "Trim", "1 0 0 0 0 ");
    n.trim_knoepfe(true);
    n.loesch_Click(100);
    n.Trim_ok_Click(0);
    // Only the repeated point among the new ones went; "Abbr" stayed hidden.
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{1000, 1010, 1020, 1015, 1030, 1050, 1060, 1070}));
    EXPECT_FALSE(sichtbar(trim().Trim_abbr));
    EXPECT_FALSE(trim().Trim_man->isChecked());
    EXPECT_TRUE(n.trim_aktiv());
    n.Trim_ok_Click(3);
    n.trim_knoepfe(false);
    EXPECT_FALSE(n.trim_aktiv());
    EXPECT_TRUE(sichtbar(trim().Trim_abbr));
}

} // namespace
