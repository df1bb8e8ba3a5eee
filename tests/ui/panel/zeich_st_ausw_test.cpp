// The evaluation in the drawing control panel: the report painted in the box Ausw with its
// yellow bar, the point controls and menus as the evaluation set them, and the warning label
// at the box's line.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/track_values.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "geo/pos_fixture.h"
#include "model/route_standins.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/events.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/base/translation.h"
#include "ui/drawing/zeich.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_ausw.h"
#include "zeich_st_fixture.h"

namespace {

class ZeichStAusw : public zeichsttest::ZeichStBasis {
protected:
    void SetUp() override {
        ZeichStBasis::SetUp();
        nur_wgs84();
    }
    ui::zeich_st& panel() {
        ui::zeich_st& w = fenster();
        w.show();
        return w;
    }
    // Six points, a pause before point 3.
    void punkte() {
        draw::DrawState& d = draw::state();
        d.trackp.assign(6, draw::trackp_rec{});
        for (int i = 0; i < 6; ++i) {
            d.trackp[i].lon = 20000 * i;
            d.trackp[i].time = 1000 + 60 * i + (i >= 3 ? 300 : 0);
            d.trackp[i].alt = static_cast<int16_t>(400 + i);
        }
        d.trackp[0].trk_start = 1;
        d.trackp[0].seg_start = -1;
        d.trackp[3].seg_start = -1;
        d.trackp_max = 5;
        draw::track_kumulieren();
    }
    QAction* loesch(ui::zeich_st& w, int i) {
        for (QAction* a : w.loeschen->actions())
            if (a->property(ui::index_property).isValid() && a->property(ui::index_property).toInt() == i) return a;
        return nullptr;
    }

    platform::ScriptedTime zeit{500.0};
};

TEST_F(ZeichStAusw, EditModeShowsThePointReportWithItsYellowBar) {
    punkte();
    ui::zeich_st& w = panel();
    w.Edit_t_Click();
    auto* box = qobject_cast<ui::AuswBild*>(w.Ausw);
    ASSERT_NE(box, nullptr);
    const QImage bild = w.Ausw->grab().toImage();
    // Line 2 carries the start note on a yellow bar across the box.
    const int y = 2 * box->zeilen_hoehe() + box->zeilen_hoehe() / 2;
    EXPECT_EQ(bild.pixel(bild.width() - 3, y), qRgb(255, 255, 0));
    EXPECT_NE(bild.pixel(bild.width() - 3, 0), qRgb(255, 255, 0));
    EXPECT_EQ(w.Pause->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(w.first[0]->isEnabled());
    EXPECT_TRUE(w.first[1]->isEnabled());
    EXPECT_TRUE(w.ausw_sel[0]->isChecked());
    EXPECT_EQ(platform::from_qstring(loesch(w, 3)->text()), app::res_txt(4670, 1));
    EXPECT_EQ(platform::from_qstring(loesch(w, 0)->text()), app::res_txt(4390) + "\t" + app::res_txt(4395));
    EXPECT_FALSE(loesch(w, 1)->isEnabled());

    draw::trackp_akt_setzen(3);
    EXPECT_EQ(w.Pause->checkState(), Qt::Checked);
    EXPECT_TRUE(w.first[0]->isEnabled());
    EXPECT_EQ(app::state().zeich_einst.auswert_aktiv, 0);
}

// A caption longer than its column (German "Vertikalgeschwindigkeit:") keeps a blank before
// the value of the next column, on the painted box: no ink in the blank's columns.
TEST_F(ZeichStAusw, AValueKeepsABlankAfterACaptionLongerThanItsColumn) {
    ui::zeich_st& w = panel();
    auto* box = qobject_cast<ui::AuswBild*>(w.Ausw);
    ASSERT_NE(box, nullptr);
    const QFontMetrics fm(box->font());
    const QString lang = QStringLiteral("Vertikalgeschwindigkeit:");
    // As the report prints it: the caption's 24 letters end at the value's column 25, where
    // its pixels reach (almost) the value's.
    const int16_t spalte = 25;
    ASSERT_GT(fm.horizontalAdvance(lang) + fm.horizontalAdvance(QLatin1Char(' ')), (spalte - 1) * box->spalten_breite());
    draw::AuswBox& a = draw::auswert_panel().Ausw;
    a.cls();
    a.print(platform::from_qstring(lang));
    a.tab(spalte);
    a.print("30.0 m/min");
    w.Ausw->update();
    const QImage bild = w.Ausw->grab().toImage();
    auto tinte = [&](int x) {
        for (int y = 0; y < box->zeilen_hoehe(); ++y)
            if (qGray(bild.pixel(x, y)) < 128) return true;
        return false;
    };
    const int ende = fm.horizontalAdvance(lang);
    const int luecke = fm.horizontalAdvance(QLatin1Char(' '));
    for (int x = ende + 1; x < ende + luecke; ++x) EXPECT_FALSE(tinte(x)) << x;
    bool wert = false;
    for (int x = ende + luecke; x < ende + luecke + fm.horizontalAdvance(QStringLiteral("30")); ++x)
        wert = wert || tinte(x);
    EXPECT_TRUE(wert);
}

// The values of a column stand one below the other, a character column after the longest
// caption before them (German "Vertikalgeschwindigkeit:" reaches the column), on the painted
// box; a caption that ends before the column leaves the column where it is.
TEST_F(ZeichStAusw, AColumnsValuesStandAlignedAfterTheLongestCaption) {
    ui::zeich_st& w = panel();
    auto* box = qobject_cast<ui::AuswBild*>(w.Ausw);
    ASSERT_NE(box, nullptr);
    const QFontMetrics fm(box->font());
    const int cw = box->spalten_breite(), lh = box->zeilen_hoehe();
    const QString lang = QStringLiteral("Vertikalgeschwindigkeit:");
    const int16_t spalte = 25;
    ASSERT_GT(fm.horizontalAdvance(lang) + cw, (spalte - 1) * cw);
    draw::AuswBox& a = draw::auswert_panel().Ausw;
    // The first column with ink on a line, from x on to the right (schritt 1) or the left (-1).
    auto tinte = [&](const QImage& bild, int zeile, int x, int schritt) {
        for (; x >= 0 && x < bild.width(); x += schritt)
            for (int y = zeile * lh; y < (zeile + 1) * lh; ++y)
                if (qGray(bild.pixel(x, y)) < 128) return x;
        return -1;
    };
    struct Fall {
        const char* name;
        QString zweite;  // the caption of the second line
        bool geschoben;  // the column moves right
    };
    for (const Fall& f : {Fall{"a caption that reaches the column", lang, true},
                          Fall{"short captions only", QStringLiteral("Steigung:"), false}}) {
        SCOPED_TRACE(f.name);
        a.cls();
        a.print("Kurs:");
        a.tab(spalte);
        a.print("90.0", true);
        a.print(platform::from_qstring(f.zweite));
        a.tab(spalte);
        a.print("30.0 m/min", true);
        w.Ausw->update();
        const QImage bild = w.Ausw->grab().toImage();
        const int ende = fm.horizontalAdvance(f.zweite);
        const int erster = tinte(bild, 0, fm.horizontalAdvance(QStringLiteral("Kurs:")) + 1, 1);
        const int zweiter = tinte(bild, 1, ende + 1, 1);
        ASSERT_GT(erster, 0);
        EXPECT_EQ(erster, zweiter);
        if (f.geschoben) {
            EXPECT_GE(zweiter - tinte(bild, 1, ende, -1), cw);
        } else {
            EXPECT_LE(erster, (spalte - 1) * cw + 1);
        }
    }
}

TEST_F(ZeichStAusw, ARangeChecksItsMenuEntriesAndTheScope) {
    punkte();
    ui::zeich_st& w = panel();
    app::state().mark_von = 0;
    app::state().mark_bis = 5;
    w.Edit_t_Click();
    EXPECT_TRUE(w.ausw_sel[1]->isChecked());
    EXPECT_TRUE(w.mark[4]->isChecked());
    EXPECT_TRUE(loesch(w, 1)->isEnabled());
    EXPECT_EQ(draw::auswert_panel().Ausw.zeile_text(0).rfind(app::res_txt(4410), 0), 0u);
}

// A change of language writes the report in the box anew in the new language, the range's
// statistics and the current point's report alike, and back.
TEST_F(ZeichStAusw, TheReportFollowsAChangeOfLanguage) {
    testsupport::ShippedTextsFolder texte;
    punkte();
    ui::zeich_st& w = panel();
    app::state().mark_von = 0;
    app::state().mark_bis = 5;
    w.Edit_t_Click();
    auto bericht = [] {
        const draw::AuswBox& box = draw::auswert_panel().Ausw;
        std::string t;
        for (int16_t z = 0; z < box.zeilen(); ++z) t += box.zeile_text(z) + "\n";
        return t;
    };
    auto anfang = [](const std::string& t, int nr) {
        const std::string s = app::res_txt(nr);
        return t.rfind(s, 0) == 0 || t.find("\n" + s) != std::string::npos;
    };
    // German and back: the lines the report begins with each text.
    auto wechseln = [&](const std::vector<int>& texte) {
        for (int16_t sprache : {1, 0}) {
            SCOPED_TRACE(sprache);
            app::state().sprache = sprache;
            ui::forms_sprache();
            const std::string t = bericht();
            for (int nr : texte) EXPECT_TRUE(anfang(t, nr)) << app::res_txt(nr) << " in\n" << t;
        }
    };
    // Marked range, duration, straight line; then the point's number and its time.
    wechseln({4410, 4490, 4510});
    w.ausw_sel[0]->click();
    ASSERT_FALSE(draw::auswert_panel().Ausw.zeile_text(0).rfind(app::res_txt(4410), 0) == 0);
    wechseln({4570, 4590});
}

TEST_F(ZeichStAusw, AWarningShowsAtTheBoxLineForASecond) {
    punkte();
    for (draw::trackp_rec& p : draw::state().trackp) p.time = 0;
    ui::zeich_st& w = panel();
    std::vector<std::pair<bool, int>> gesehen;
    auto vorher = draw::auswert_nachbarn().warn_anzeigen;
    draw::auswert_nachbarn().warn_anzeigen = [&] {
        vorher();
        auto* l = w.zeich_pu->findChild<QLabel*>(QStringLiteral("Warn"));
        gesehen.push_back({l && l->isVisible(), l ? l->y() : -1});
    };
    app::state().mark_von = 1;
    app::state().mark_bis = 4;
    w.Edit_t_Click();
    ASSERT_EQ(gesehen.size(), 2u);
    EXPECT_TRUE(gesehen[0].first);
    EXPECT_FALSE(gesehen[1].first);
    EXPECT_GT(gesehen[0].second, w.Ausw->y());
    EXPECT_GE(zeit.schlafen_ms, 1000);
}

} // namespace

TEST_F(ZeichStAusw, TheDeleteKeyEditsTheTrackAndTheUndoEntryFollowsTheCopy) {
    ui::track_edit_installieren();
    app::register_job("ZBE", [](const std::string&) {});
    punkte();
    ui::zeich_st& w = panel();
    w.Edit_t_Click();
    QAction* undo = loesch(w, 15);
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    draw::trackp_akt_setzen(2);
    w.OK[0]->setFocus();
    boxes->answer(platform::vbOK);
    int taste = 46;
    w.Form_KeyUp(taste, 0);
    EXPECT_EQ(draw::state().trackp_max, 4);
    EXPECT_EQ(boxes->asked.back().text, "1 point removed.");
    EXPECT_TRUE(undo->isEnabled());
    // The undo entry of the menu restores the point and withdraws itself.
    draw::track_loeschen(draw::tl_rueckgaengig);
    EXPECT_EQ(draw::state().trackp_max, 5);
    EXPECT_FALSE(undo->isEnabled());
    // Ending the edit mode hides the Edit Track panel and clears the follow box.
    w.auto_pan->setChecked(true);
    draw::trim_beenden();
    EXPECT_FALSE(w.zeich_pu->isVisible());
    EXPECT_FALSE(w.auto_pan->isChecked());
    EXPECT_FALSE(app::state().zeich_einst.track_edit_aktiv);
}

